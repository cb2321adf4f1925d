#include "render/MeshBvh.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/Mesh.h"

namespace engine {

namespace {
// Leaves of up to 16 triangles: a deforming body refits its tree every frame it is touched,
// and a refit costs about what its nodes do (a leaf's vertices are read once each either
// way), where a ray pays only a few more triangle tests than with leaves of 4.
constexpr std::uint32_t kLeafSize = 16;
constexpr int kMaxDepth = 64;
}  // namespace

void MeshBvh::Update(const std::shared_ptr<Mesh>& shared) {
  const Mesh& mesh = *shared;
  if (shared != mesh_ || mesh.topologyVersion() != topologyVersion_ || mesh.vertices().size() != vertexCount_) {
    mesh_ = shared;
    Build(mesh);
  } else if (mesh.version() != version_) {
    Refit(mesh);
  }
}

void MeshBvh::Build(const Mesh& mesh) {
  topologyVersion_ = mesh.topologyVersion();
  vertexCount_ = mesh.vertices().size();
  const auto& v = mesh.vertices();
  const auto& tri = mesh.triangles();
  triangles_.clear();
  nodes_.clear();
  std::vector<glm::vec3> centres;
  for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
    if (tri[i] >= v.size() || tri[i + 1] >= v.size() || tri[i + 2] >= v.size()) continue;
    triangles_.push_back({tri[i], tri[i + 1], tri[i + 2], static_cast<std::uint32_t>(i / 3)});
    centres.push_back((v[tri[i]] + v[tri[i + 1]] + v[tri[i + 2]]) / 3.0f);
  }
  if (!triangles_.empty()) {
    // A median split leaves at least half a leaf's worth in each.
    nodes_.reserve(4 * triangles_.size() / kLeafSize + 1);
    BuildNode(centres, 0, static_cast<std::uint32_t>(triangles_.size()));
  }
  leafVertices_.clear();
  leafVertexStart_.assign(1, 0);
  for (const Node& node : nodes_) {
    const auto begin = static_cast<std::ptrdiff_t>(leafVertices_.size());
    for (std::uint32_t i = node.first; node.count > 0 && i < node.first + node.count; ++i)
      leafVertices_.insert(leafVertices_.end(), {triangles_[i].a, triangles_[i].b, triangles_[i].c});
    std::sort(leafVertices_.begin() + begin, leafVertices_.end());
    leafVertices_.erase(std::unique(leafVertices_.begin() + begin, leafVertices_.end()), leafVertices_.end());
    leafVertexStart_.push_back(static_cast<std::uint32_t>(leafVertices_.size()));
  }
  Refit(mesh);
}

std::uint32_t MeshBvh::BuildNode(std::vector<glm::vec3>& centres, std::uint32_t begin, std::uint32_t end) {
  const auto index = static_cast<std::uint32_t>(nodes_.size());
  nodes_.emplace_back();
  if (end - begin <= kLeafSize) {
    nodes_[index].first = begin;
    nodes_[index].count = end - begin;
    return index;
  }
  glm::vec3 lo = centres[begin], hi = centres[begin];
  for (std::uint32_t i = begin; i < end; ++i) {
    lo = glm::min(lo, centres[i]);
    hi = glm::max(hi, centres[i]);
  }
  const glm::vec3 extent = hi - lo;
  const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  // Median split: the triangles and their centres move together.
  std::vector<std::uint32_t> order(end - begin);
  std::iota(order.begin(), order.end(), begin);
  const std::uint32_t mid = (end - begin) / 2;
  std::nth_element(order.begin(), order.begin() + mid, order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return centres[a][axis] < centres[b][axis]; });
  std::vector<Triangle> tris(order.size());
  std::vector<glm::vec3> cs(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    tris[i] = triangles_[order[i]];
    cs[i] = centres[order[i]];
  }
  std::copy(tris.begin(), tris.end(), triangles_.begin() + begin);
  std::copy(cs.begin(), cs.end(), centres.begin() + begin);
  BuildNode(centres, begin, begin + mid);
  const std::uint32_t right = BuildNode(centres, begin + mid, end);
  nodes_[index].first = right;
  nodes_[index].count = 0;
  return index;
}

void MeshBvh::Refit(const Mesh& mesh) {
  version_ = mesh.version();
  const auto& v = mesh.vertices();
  // Children come after their parent, so a backward sweep finishes them first.
  for (std::size_t n = nodes_.size(); n-- > 0;) {
    Node& node = nodes_[n];
    glm::vec3 lo, hi;
    if (node.count > 0) {
      const std::uint32_t* k = leafVertices_.data() + leafVertexStart_[n];
      const std::uint32_t* end = leafVertices_.data() + leafVertexStart_[n + 1];
      lo = hi = v[*k];
      for (++k; k < end; ++k) {
        lo = glm::min(lo, v[*k]);
        hi = glm::max(hi, v[*k]);
      }
    } else {
      const Node& left = nodes_[n + 1];
      const Node& right = nodes_[node.first];
      lo = glm::min(left.lo, right.lo);
      hi = glm::max(left.hi, right.hi);
    }
    // A little slack, so that a ray grazing an edge is never lost to the rounding of the
    // box test; the triangle test decides.
    const glm::vec3 pad = (hi - lo) * 1e-4f + glm::vec3(1e-6f) + glm::abs(lo + hi) * 1e-6f;
    node.lo = lo - pad;
    node.hi = hi + pad;
  }
}

std::optional<MeshBvh::Hit> MeshBvh::Nearest(const Mesh& mesh, glm::vec3 origin, glm::vec3 direction) const {
  if (nodes_.empty()) return std::nullopt;
  const auto& v = mesh.vertices();
  const glm::vec3 inv = 1.0f / direction;
  // Entry distance of the ray into a box, or a miss. Axes where the product is undefined
  // (origin on a face, ray parallel to it) are passed over: a box is never wrongly skipped.
  auto enter = [&](const Node& node, float limit) -> std::optional<float> {
    float tmin = 0.0f, tmax = limit;
    for (int k = 0; k < 3; ++k) {
      const float t1 = (node.lo[k] - origin[k]) * inv[k];
      const float t2 = (node.hi[k] - origin[k]) * inv[k];
      tmin = std::max(tmin, std::min(t1, t2));
      tmax = std::min(tmax, std::max(t1, t2));
    }
    if (tmin > tmax) return std::nullopt;
    return tmin;
  };

  constexpr float kNone = 3.402823466e+38f;
  float best = kNone;
  std::uint32_t bestOrder = 0;
  glm::vec3 bestE1(0.0f), bestE2(0.0f);
  std::uint32_t stack[kMaxDepth];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[stack[--top]];
    if (!enter(node, best)) continue;
    if (node.count == 0) {
      const std::uint32_t left = static_cast<std::uint32_t>(&node - nodes_.data()) + 1;
      const std::uint32_t right = node.first;
      const auto tl = enter(nodes_[left], best);
      const auto tr = enter(nodes_[right], best);
      // The nearer child is taken first.
      if (tl && tr) {
        const bool leftFirst = *tl <= *tr;
        stack[top++] = leftFirst ? right : left;
        stack[top++] = leftFirst ? left : right;
      } else if (tl) {
        stack[top++] = left;
      } else if (tr) {
        stack[top++] = right;
      }
      continue;
    }
    for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
      const Triangle& tri = triangles_[i];
      const glm::vec3& a = v[tri.a];
      const glm::vec3 e1 = v[tri.b] - a, e2 = v[tri.c] - a;
      const glm::vec3 p = glm::cross(direction, e2);
      const float det = glm::dot(e1, p);
      if (std::fabs(det) < 1e-12f) continue;
      const float invDet = 1.0f / det;
      const glm::vec3 s = origin - a;
      const float u = glm::dot(s, p) * invDet;
      if (u < 0.0f || u > 1.0f) continue;
      const glm::vec3 q = glm::cross(s, e1);
      const float w = glm::dot(direction, q) * invDet;
      if (w < 0.0f || u + w > 1.0f) continue;
      const float t = glm::dot(e2, q) * invDet;
      if (t >= 0.0f && (t < best || (t == best && tri.order < bestOrder))) {
        best = t;
        bestOrder = tri.order;
        bestE1 = e1;
        bestE2 = e2;
      }
    }
  }
  if (best == kNone) return std::nullopt;
  glm::vec3 normal = glm::normalize(glm::cross(bestE1, bestE2));
  if (glm::dot(normal, direction) > 0.0f) normal = -normal;
  return Hit{best, normal};
}

}  // namespace engine
