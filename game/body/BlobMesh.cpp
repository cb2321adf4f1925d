/*
 * Builds the slime's body as indexed vertex data: an icosahedron is refined on the unit sphere,
 * renumbered from top to bottom, then squashed and scaled. The uv comes from the unsquashed sphere
 * point, while the normals come from the final positions and so follow the flattened shape.
 * MakeBlobMesh runs that whole path and hands the four arrays to an engine mesh.
 */
#include "game/body/BlobMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace body {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kMaxLevel = 8;

struct Sphere {
  std::vector<glm::vec3> points;
  std::vector<std::uint32_t> triangles;
};

Sphere Icosahedron() {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  Sphere s;
  s.points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : s.points) p = glm::normalize(p);
  // Counter-clockwise seen from outside.
  s.triangles = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6, 7, 1, 8,
                 3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
  return s;
}

void Subdivide(Sphere& s) {
  std::unordered_map<std::uint64_t, std::uint32_t> midpoints;
  midpoints.reserve(s.triangles.size());
  // The smaller index goes in the high half of the key, so edges 5-9 and 9-5 find the same entry
  // and the two triangles beside an edge share one midpoint. A second copy would split the normals
  // there.
  auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
    std::uint64_t key = (std::uint64_t(std::min(a, b)) << 32) | std::max(a, b);
    auto [it, added] = midpoints.try_emplace(key, static_cast<std::uint32_t>(s.points.size()));
    if (added) s.points.push_back(glm::normalize(s.points[a] + s.points[b]));
    return it->second;
  };
  std::vector<std::uint32_t> next;
  next.reserve(s.triangles.size() * 4);
  for (std::size_t i = 0; i < s.triangles.size(); i += 3) {
    std::uint32_t a = s.triangles[i], b = s.triangles[i + 1], c = s.triangles[i + 2];
    std::uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    // Three corner triangles and the middle one, each wound like its parent, so faces still point
    // outwards.
    next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
  }
  s.triangles = std::move(next);
}

}  // namespace

// Each level turns a triangle into four: level 2 gives 10 * 16 + 2 = 162.
int BlobVertexCount(int level) { return 10 * (1 << (2 * level)) + 2; }

BlobMeshData MakeBlobMeshData(const BlobShape& shape) {
  if (shape.level < 0 || shape.level > kMaxLevel)
    throw std::invalid_argument("blob mesh level must be 0.." + std::to_string(kMaxLevel) + ", got " +
                                std::to_string(shape.level));
  // Written as a negated test so that NaN is refused too.
  if (!(shape.radius > 0.0f)) throw std::invalid_argument("blob mesh radius must be above 0");

  Sphere s = Icosahedron();
  for (int i = 0; i < shape.level; ++i) Subdivide(s);
  const std::size_t n = s.points.size();

  // Top to bottom, then around: neighbours end up a ring or two apart in index.
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::vector<float> azimuth(n);
  for (std::size_t i = 0; i < n; ++i) azimuth[i] = std::atan2(s.points[i].z, s.points[i].x);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (s.points[a].y != s.points[b].y) return s.points[a].y > s.points[b].y;
    return azimuth[a] < azimuth[b];
  });
  // The inverse of order, which maps new to old; the triangle corners need old to new.
  std::vector<std::uint32_t> newIndex(n);
  for (std::size_t i = 0; i < n; ++i) newIndex[order[i]] = static_cast<std::uint32_t>(i);

  BlobMeshData out;
  out.positions.resize(n);
  out.uv.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec3 p = s.points[order[i]];
    // Rounding can leave y a hair above 1, where acos would give NaN.
    float polar = std::acos(std::clamp(p.y, -1.0f, 1.0f));  // 0 at the top pole
    float ring = std::sqrt(p.x * p.x + p.z * p.z);
    // A pole has no direction around the axis, so its offset is zero and its uv is the centre,
    // 0.5. With uvTiles 2 the equator lies 1.0 from that centre.
    glm::vec2 around = ring > 1e-6f ? glm::vec2(p.x, p.z) / ring : glm::vec2(0.0f);
    // Equidistant along the meridians: the upper half spans uvTiles repeats.
    out.uv[i] = glm::vec2(0.5f) + around * (polar / (kPi / 2.0f)) * (shape.uvTiles * 0.5f);
    // Either factor leaves y = 0 in place, so the halves meet at the equator without a gap.
    float height = p.y >= 0.0f ? shape.topHeight : shape.bottomHeight;
    out.positions[i] = glm::vec3(p.x, p.y * height, p.z) * shape.radius;
  }

  // Triangles keep their winding; ordered by their last vertex so a streaming pass can
  // finish each vertex's normal a few rings after reaching it.
  std::vector<std::array<std::uint32_t, 3>> tris(s.triangles.size() / 3);
  for (std::size_t t = 0; t < tris.size(); ++t)
    for (int k = 0; k < 3; ++k) tris[t][k] = newIndex[s.triangles[3 * t + k]];
  std::stable_sort(tris.begin(), tris.end(), [](const auto& a, const auto& b) {
    return std::max({a[0], a[1], a[2]}) < std::max({b[0], b[1], b[2]});
  });
  out.triangles.reserve(s.triangles.size());
  for (const auto& t : tris) out.triangles.insert(out.triangles.end(), t.begin(), t.end());

  out.normals.assign(n, glm::vec3(0.0f));
  for (const auto& t : tris) {
    // Left unnormalised: the length is twice the triangle's area, so larger faces weigh more in
    // the sum.
    glm::vec3 face = glm::cross(out.positions[t[1]] - out.positions[t[0]], out.positions[t[2]] - out.positions[t[0]]);
    for (auto v : t) out.normals[v] += face;
  }
  for (auto& normal : out.normals) normal = glm::normalize(normal);
  return out;
}

std::shared_ptr<engine::Mesh> MakeBlobMesh(const BlobShape& shape) {
  BlobMeshData data = MakeBlobMeshData(shape);
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "slime body";
  mesh->SetVertices(data.positions);
  mesh->SetNormals(data.normals);
  mesh->SetUv(data.uv);
  mesh->SetTriangles(data.triangles);
  return mesh;
}

}  // namespace body
