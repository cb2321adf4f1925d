/*
 * Keeps one set of GL buffers for each mesh drawn, keyed by the mesh's address. Bind finds or
 * creates the entry, leaves its vertex array bound for the caller's draw call and runs Upload when
 * the versions differ. The entries hold weak references, so the cache does not keep meshes alive;
 * PurgeExpired has to be called from time to time to free what dead meshes left behind. All of it
 * except size() needs the GL context current.
 */
#include "backend/sdl/GlMeshCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// Leaves the names in the struct, so the caller must erase or reset the entry afterwards.
void GlMeshCache::Free(GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
}

int GlMeshCache::Bind(const std::shared_ptr<Mesh>& mesh) {
  // A mesh not seen before gets an empty entry here, recognised below by its vao of 0.
  GpuMesh& g = meshes_[mesh.get()];
  if (g.vao && g.mesh.lock() != mesh) {
    // A freed mesh's address was reused: start over.
    Free(g);
    // The reset also clears the version and the byte sizes, which described the old mesh's data.
    g = GpuMesh{};
  }
  if (!g.vao) {
    g.mesh = mesh;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // One vertex is 8 floats or 32 bytes: position at byte 0, normal at 12, texture coordinates at
    // 24. Upload must write the same layout.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  } else {
    glBindVertexArray(g.vao);
  }
  // Data changed without a new version number is not noticed.
  if (g.version != mesh->version()) Upload(g, *mesh);
  return g.indexCount;
}

// Needs g's vertex array bound, as Bind leaves it: the index buffer binding belongs to the vertex
// array, so the index uploads below would otherwise land in another mesh's buffer.
void GlMeshCache::Upload(GpuMesh& g, const Mesh& mesh) {
  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& uv = mesh.uv();
  const std::size_t count = v.size();
  vertexScratch_.resize(count * 8);
  float* out = vertexScratch_.data();
  // Normals and texture coordinates count only with exactly one per vertex; otherwise every vertex
  // gets an upward normal or the coordinates 0, 0.
  const bool haveNormals = n.size() == count;
  const bool haveUv = uv.size() == count;
  for (std::size_t i = 0; i < count; ++i, out += 8) {
    out[0] = v[i].x;
    out[1] = v[i].y;
    out[2] = v[i].z;
    const glm::vec3 normal = haveNormals ? n[i] : glm::vec3(0.0f, 1.0f, 0.0f);
    out[3] = normal.x;
    out[4] = normal.y;
    out[5] = normal.z;
    out[6] = haveUv ? uv[i].x : 0.0f;
    out[7] = haveUv ? uv[i].y : 0.0f;
  }
  const std::size_t vbytes = vertexScratch_.size() * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  // Storage is made anew only when the size changes: 24 vertices take 24 * 32 = 768 bytes, and
  // another 24 overwrite them in place.
  if (vbytes != g.vertexBytes) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), vertexScratch_.data(), GL_DYNAMIC_DRAW);
    g.vertexBytes = vbytes;
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertexScratch_.data());
  }
  // Recorded before the index check, so a rejected mesh is not converted again each frame until it
  // changes.
  g.version = mesh.version();
  const auto& tris = mesh.triangles();
  // An index past the vertices would read outside the buffer: such a mesh is not drawn.
  std::uint32_t highest = 0;
  for (std::uint32_t index : tris) highest = std::max(highest, index);
  // With 24 vertices the last valid index is 23, so 24 is already refused. The old index buffer
  // stays, but a count of 0 keeps it from being drawn.
  if (!tris.empty() && highest >= count) {
    if (!g.warnedBadIndex)
      Log::Warning("Renderer: mesh " + mesh.name + " has a triangle index past its " + std::to_string(count) +
                   " vertices; not drawn");
    g.warnedBadIndex = true;
    g.indexCount = 0;
    return;
  }
  const std::size_t ibytes = tris.size() * sizeof(std::uint32_t);
  if (ibytes != g.indexBytes) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), tris.data(), GL_DYNAMIC_DRAW);
    g.indexBytes = ibytes;
  } else {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), tris.data());
  }
  g.indexCount = static_cast<int>(tris.size());
}

void GlMeshCache::PurgeExpired() {
  // erase returns the next entry, so the iterator advances by itself only when nothing was
  // removed.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlMeshCache::Release() {
  for (auto& [key, g] : meshes_) Free(g);
  meshes_.clear();
}

}  // namespace engine
