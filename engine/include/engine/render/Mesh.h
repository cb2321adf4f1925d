#pragma once
// A triangle mesh. Renderers upload it again whenever its version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Mesh {
 public:
  std::string name;

  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec2>& uv() const { return uv_; }
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  // Each setter copies into the mesh's own storage (no allocation when the size is kept).
  void SetVertices(const std::vector<glm::vec3>& vertices);
  void SetVertices(const glm::vec3* vertices, std::size_t count);
  void SetNormals(const std::vector<glm::vec3>& normals);
  void SetNormals(const glm::vec3* normals, std::size_t count);
  void SetUv(const std::vector<glm::vec2>& uv);
  void SetTriangles(const std::vector<std::uint32_t>& triangles);
  // Direct access for code that writes positions and normals in place; call MarkChanged.
  std::vector<glm::vec3>& MutableVertices() { return vertices_; }
  std::vector<glm::vec3>& MutableNormals() { return normals_; }
  void MarkChanged() { ++version_; }

  // Area-weighted vertex normals from the triangles (no allocation after the first call).
  void RecalculateNormals();
  // Axis-aligned bounds of the vertices.
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;

  std::uint64_t version() const { return version_; }
  // Changes only when the triangles are set (a deforming body keeps it).
  std::uint64_t topologyVersion() const { return topologyVersion_; }
  std::shared_ptr<Mesh> Clone() const;

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uv_;
  std::vector<std::uint32_t> triangles_;
  std::uint64_t version_ = 1;
  std::uint64_t topologyVersion_ = 1;
};

}  // namespace engine
