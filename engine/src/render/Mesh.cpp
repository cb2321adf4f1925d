/*
 * Holds a mesh's vertex, normal, uv and index arrays and counts their changes, so that caches can
 * tell when they are stale. Each setter replaces its whole array and raises the version. New
 * vertices leave the old normals in place until RecalculateNormals runs.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Mesh::SetVertices(const std::vector<glm::vec3>& vertices) { SetVertices(vertices.data(), vertices.size()); }

void Mesh::SetVertices(const glm::vec3* vertices, std::size_t count) {
  vertices_.assign(vertices, vertices + count);
  ++version_;
}

void Mesh::SetNormals(const std::vector<glm::vec3>& normals) { SetNormals(normals.data(), normals.size()); }

void Mesh::SetNormals(const glm::vec3* normals, std::size_t count) {
  normals_.assign(normals, normals + count);
  ++version_;
}

void Mesh::SetUv(const std::vector<glm::vec2>& uv) {
  uv_ = uv;
  ++version_;
}

void Mesh::SetTriangles(const std::vector<std::uint32_t>& triangles) {
  triangles_ = triangles;
  ++version_;
  // MeshBvh rebuilds its tree when this moves; a change of version alone only refits the boxes.
  ++topologyVersion_;
}

void Mesh::RecalculateNormals() {
  const std::size_t n = vertices_.size();
  normals_.resize(n);
  std::fill(normals_.begin(), normals_.end(), glm::vec3(0.0f));
  for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    std::uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // With 4 vertices, triangle (0, 1, 4) is skipped whole.
    if (a >= n || b >= n || c >= n) continue;
    // The cross product's length is twice the area: larger faces weigh more.
    glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals_[a] += face;
    normals_[b] += face;
    normals_[c] += face;
  }
  for (auto& normal : normals_) {
    float len = std::sqrt(glm::dot(normal, normal));
    // A vertex no face touches, or whose faces cancel out, gets a zero normal instead of a
    // division by zero.
    normal = len > 0.0f ? normal / len : glm::vec3(0.0f);
  }
  ++version_;
}

glm::vec3 Mesh::boundsMin() const {
  if (vertices_.empty()) return glm::vec3(0.0f);
  glm::vec3 m = vertices_[0];
  for (const auto& v : vertices_) m = glm::min(m, v);
  return m;
}

glm::vec3 Mesh::boundsMax() const {
  if (vertices_.empty()) return glm::vec3(0.0f);
  glm::vec3 m = vertices_[0];
  for (const auto& v : vertices_) m = glm::max(m, v);
  return m;
}

std::shared_ptr<Mesh> Mesh::Clone() const {
  auto copy = std::make_shared<Mesh>(*this);
  // Versions of different meshes can match, so a cache must compare the mesh too.
  copy->version_ = 1;
  return copy;
}

}  // namespace engine
