#pragma once
// Vertex and index buffers of the meshes drawn, uploaded again when a mesh's version changes.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class GlMeshCache {
 public:
  GlMeshCache() = default;
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // Binds the mesh's vertex array (uploading what changed) and gives its index count, 0 when
  // the mesh cannot be drawn.
  int Bind(const std::shared_ptr<Mesh>& mesh);
  // Frees the buffers of meshes that no longer exist.
  void PurgeExpired();
  void Release();
  std::size_t size() const { return meshes_.size(); }

 private:
  struct GpuMesh {
    std::weak_ptr<Mesh> mesh;
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    int indexCount = 0;
    std::size_t vertexBytes = 0, indexBytes = 0;
    bool warnedBadIndex = false;
  };
  static void Free(GpuMesh& g);
  void Upload(GpuMesh& g, const Mesh& mesh);

  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::vector<float> vertexScratch_;
};

}  // namespace engine
