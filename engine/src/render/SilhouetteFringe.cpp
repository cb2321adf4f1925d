#include "render/SilhouetteFringe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/render/Mesh.h"

namespace engine {

SilhouetteFringe::Edges& SilhouetteFringe::EdgesOf(const std::shared_ptr<Mesh>& mesh) {
  Edges& known = edges_[mesh.get()];
  if (known.mesh.lock() == mesh && known.topology == mesh->topologyVersion()) return known;
  // A new mesh, or one whose triangles were set again (the strip is built anew too).
  known = Edges{};
  known.mesh = mesh;
  known.topology = mesh->topologyVersion();
  const auto& tri = mesh->triangles();
  const auto& v = mesh->vertices();
  const std::size_t vertexCount = v.size();
  if (std::any_of(tri.begin(), tri.end(), [&](std::uint32_t i) { return i >= vertexCount; })) return known;
  // Vertices at one point are one corner of the surface: a seam (a lathe's first and last
  // meridian, with their own picture coordinates) or a pole's fan is no outline.
  known.corner.resize(vertexCount);
  {
    // Ordered by the positions' bits (a total order, whatever the values), then by index.
    auto bits = [&](std::uint32_t i) {
      std::array<std::uint32_t, 3> b;
      std::memcpy(b.data(), &v[i], sizeof b);
      return b;
    };
    std::vector<std::uint32_t> order(vertexCount);
    for (std::uint32_t i = 0; i < vertexCount; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      const auto pa = bits(a), pb = bits(b);
      return pa != pb ? pa < pb : a < b;
    });
    for (std::size_t i = 0; i < order.size(); ++i)
      known.corner[order[i]] = i > 0 && bits(order[i]) == bits(order[i - 1]) ? known.corner[order[i - 1]] : order[i];
  }
  // Every triangle's three edges, lower corner first, then paired up with the same edge of
  // the triangle across.
  struct Side {
    std::uint32_t lo, hi, triangle;
  };
  std::vector<Side> sides;
  const std::size_t triangles = tri.size() / 3;
  sides.reserve(triangles * 3);
  for (std::size_t t = 0; t < triangles; ++t) {
    const std::uint32_t c[3] = {known.corner[tri[3 * t]], known.corner[tri[3 * t + 1]], known.corner[tri[3 * t + 2]]};
    // A triangle with two corners at one point (a pole's) has no area, nor sides.
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = c[k], b = c[(k + 1) % 3];
      sides.push_back({std::min(a, b), std::max(a, b), static_cast<std::uint32_t>(t)});
    }
  }
  std::sort(sides.begin(), sides.end(), [](const Side& x, const Side& y) {
    return x.lo != y.lo ? x.lo < y.lo : x.hi != y.hi ? x.hi < y.hi : x.triangle < y.triangle;
  });
  for (std::size_t i = 0; i < sides.size();) {
    std::size_t j = i + 1;
    while (j < sides.size() && sides[j].lo == sides[i].lo && sides[j].hi == sides[i].hi) ++j;
    if (j - i == 2) {
      known.edges.push_back({sides[i].lo, sides[i].hi, sides[i].triangle, sides[i + 1].triangle});
    } else {
      // A border, or an edge of more than two triangles: each of them ends there.
      for (std::size_t k = i; k < j; ++k) known.edges.push_back({sides[k].lo, sides[k].hi, sides[k].triangle, kNone});
    }
    i = j;
  }
  return known;
}

const std::vector<FringeVertex>& SilhouetteFringe::Build(const std::shared_ptr<Mesh>& mesh, const glm::mat4& model,
                                                         const glm::mat4& viewProj, int width, int height,
                                                         bool backFacesCulled) {
  if (!mesh || width <= 0 || height <= 0) return none_;
  Edges& known = EdgesOf(mesh);
  if (known.edges.empty()) return none_;
  const glm::mat4 toClip = viewProj * model;
  const Key key{mesh->version(), toClip, width, height, backFacesCulled};
  if (known.built == key) return known.strip;
  known.built = key;
  std::vector<FringeVertex>& out = known.strip;
  out.clear();
  known.quadBounds.clear();
  const auto& v = mesh->vertices();
  const auto& tri = mesh->triangles();
  const auto& normals = mesh->normals();
  const auto& uv = mesh->uv();
  const std::size_t n = v.size();

  const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
  screen_.resize(n);
  drawable_.resize(n);
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec4 clip = toClip * glm::vec4(v[i], 1.0f);
    drawable_[i] = clip.w > 1e-5f;
    screen_[i] = drawable_[i] ? (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * size : glm::vec2(0.0f);
    if (drawable_[i]) {
      lo = glm::min(lo, screen_[i]);
      hi = glm::max(hi, screen_[i]);
    }
  }
  known.bounds = lo.x <= hi.x ? glm::vec4(lo - 2.0f * kWidth, hi + 2.0f * kWidth) : glm::vec4(0.0f);
  // Which way each triangle turns on screen (pixels, y up): clockwise faces the camera.
  const std::size_t triangles = tri.size() / 3;
  turn_.resize(triangles);
  for (std::size_t t = 0; t < triangles; ++t) {
    const std::uint32_t* c = &tri[3 * t];
    if (!drawable_[c[0]] || !drawable_[c[1]] || !drawable_[c[2]]) {
      turn_[t] = 0;
      continue;
    }
    const glm::vec2 ab = screen_[c[1]] - screen_[c[0]], ac = screen_[c[2]] - screen_[c[0]];
    const float area = ab.x * ac.y - ab.y * ac.x;
    turn_[t] = area < 0.0f ? 1 : area > 0.0f ? -1 : 0;
  }
  auto shown = [&](std::uint32_t t) { return t != kNone && (backFacesCulled ? turn_[t] > 0 : turn_[t] != 0); };

  // The outline's edges, each with the way out of the surface beside it; a vertex takes the
  // mean of its edges' ways out, so neighbouring strips meet.
  if (outward_.size() != n) outward_.assign(n, glm::vec2(0.0f));
  std::vector<glm::vec2>& away = outward_;
  std::vector<OutlineEdge>& found = outline_;
  found.clear();
  for (std::uint32_t e = 0; e < known.edges.size(); ++e) {
    const Edge& edge = known.edges[e];
    const bool left = shown(edge.left), right = shown(edge.right);
    if (!left && !right) continue;
    if (edge.right != kNone) {
      // Between two triangles: an outline where they turn opposite ways on screen, the one
      // shown beside the one turned away (or, both sides drawn, where the surface folds over).
      // A triangle with no area on screen, or reaching behind the eye, makes none: edge-on,
      // collapsed (a pole's), or cut off by the near plane, it is no outline.
      const int l = turn_[edge.left], r = turn_[edge.right];
      if (l == 0 || r == 0 || l == r) continue;
    }
    const std::uint32_t beside = left ? edge.left : edge.right;
    const std::uint32_t* c = &tri[3 * beside];
    const std::vector<std::uint32_t>& corner = known.corner;
    const std::uint32_t third = corner[c[0]] != edge.a && corner[c[0]] != edge.b   ? c[0]
                                : corner[c[1]] != edge.a && corner[c[1]] != edge.b ? c[1]
                                                                                   : c[2];
    const glm::vec2 a = screen_[edge.a], d = screen_[edge.b] - a;
    const float length = std::sqrt(glm::dot(d, d));
    if (length < 1e-6f) continue;
    glm::vec2 way = glm::vec2(-d.y, d.x) / length;
    if (glm::dot(way, screen_[third] - a) > 0.0f) way = -way;
    // The strip takes the shown triangle's own vertices (their normals and picture
    // coordinates), its ways out are the corners'.
    const std::uint32_t ownA = corner[c[0]] == edge.a ? c[0] : corner[c[1]] == edge.a ? c[1] : c[2];
    const std::uint32_t ownB = corner[c[0]] == edge.b ? c[0] : corner[c[1]] == edge.b ? c[1] : c[2];
    found.push_back({e, way, ownA, ownB});
    away[edge.a] += way;
    away[edge.b] += way;
  }
  out.reserve(found.size() * 6);
  auto emit = [&](std::uint32_t i, glm::vec2 offset, float coverage) {
    out.push_back({v[i], normals.size() == n ? normals[i] : glm::vec3(0.0f, 1.0f, 0.0f),
                    uv.size() == n ? uv[i] : glm::vec2(0.0f), offset, coverage});
  };
  for (const OutlineEdge& f : found) {
    const Edge& edge = known.edges[f.edge];
    auto wayOut = [&](std::uint32_t i) {
      const glm::vec2 sum = away[i];
      const float length = std::sqrt(glm::dot(sum, sum));
      // Edges turning back on each other: this edge's own way out.
      if (length <= 0.3f) return f.out * kWidth;
      // Mitred: the strip reaches its full width out from this edge at a corner too (at most
      // twice as far along the corner's own way out).
      const glm::vec2 way = sum / length;
      return way * (kWidth / std::max(glm::dot(way, f.out), 0.5f));
    };
    const glm::vec2 outA = wayOut(edge.a), outB = wayOut(edge.b);
    const glm::vec2 a = screen_[edge.a], b = screen_[edge.b];
    known.quadBounds.push_back({glm::min(glm::min(a, a + outA), glm::min(b, b + outB)),
                                glm::max(glm::max(a, a + outA), glm::max(b, b + outB))});
    emit(f.ownA, glm::vec2(0.0f), 1.0f);
    emit(f.ownB, glm::vec2(0.0f), 1.0f);
    emit(f.ownB, outB, 0.0f);
    emit(f.ownA, glm::vec2(0.0f), 1.0f);
    emit(f.ownB, outB, 0.0f);
    emit(f.ownA, outA, 0.0f);
  }
  for (const OutlineEdge& f : found) {
    away[known.edges[f.edge].a] = glm::vec2(0.0f);
    away[known.edges[f.edge].b] = glm::vec2(0.0f);
  }
  return out;
}

void SilhouetteFringe::QuadsWithin(const std::shared_ptr<Mesh>& mesh, glm::ivec4 area,
                                   std::vector<FringeVertex>& out) const {
  out.clear();
  const auto it = edges_.find(mesh.get());
  if (it == edges_.end() || it->second.mesh.lock() != mesh) return;
  const Edges& known = it->second;
  const glm::vec2 lo(area.x, area.y), hi(area.x + area.z, area.y + area.w);
  for (std::size_t q = 0; q < known.quadBounds.size(); ++q) {
    const glm::vec4& b = known.quadBounds[q];
    if (b.z < lo.x || b.x > hi.x || b.w < lo.y || b.y > hi.y) continue;
    out.insert(out.end(), known.strip.begin() + static_cast<std::ptrdiff_t>(6 * q),
               known.strip.begin() + static_cast<std::ptrdiff_t>(6 * q + 6));
  }
}

glm::ivec4 SilhouetteFringe::ScreenArea(const std::shared_ptr<Mesh>& mesh) const {
  const auto it = edges_.find(mesh.get());
  if (it == edges_.end() || it->second.mesh.lock() != mesh) return glm::ivec4(0);
  const glm::vec4 b = it->second.bounds;
  const glm::ivec2 from(glm::floor(glm::vec2(b.x, b.y))), to(glm::ceil(glm::vec2(b.z, b.w)));
  return to.x > from.x && to.y > from.y ? glm::ivec4(from, to - from) : glm::ivec4(0);
}

void SilhouetteFringe::PurgeExpired() {
  for (auto it = edges_.begin(); it != edges_.end();) {
    if (it->second.mesh.expired())
      it = edges_.erase(it);
    else
      ++it;
  }
}

}  // namespace engine
