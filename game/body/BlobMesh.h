#pragma once
// The slime's body: a smooth closed blob made from a subdivided icosphere, a little flattened
// so it sits in its bowl. One vertex per surface point (no seam), so the recomputed normals
// stay smooth everywhere and the deformer keeps the surface closed.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Mesh;
}

namespace body {

struct BlobMeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uv;
  std::vector<std::uint32_t> triangles;
};

struct BlobShape {
  // Subdivisions of the icosahedron: 10 * 4^level + 2 vertices (4: 2562, 5: 10242,
  // 6: 40962, 7: 163842).
  int level = 5;
  float radius = 1.0f;
  // Height of the upper and lower halves relative to the radius.
  float topHeight = 0.80f;
  float bottomHeight = 0.62f;
  // Texture repeats across the upper half; the lower half continues the same tiling.
  float uvTiles = 2.0f;
};

int BlobVertexCount(int level);

// Vertices run from the top down in rings and triangles in order of their last vertex, so a
// frame can stream through both with only a few rings in cache.
// The uv is an azimuthal projection from the top pole: continuous everywhere, so a
// repeating texture tiles without a seam; the one singular point is the bottom pole, which
// rests in the bowl.
BlobMeshData MakeBlobMeshData(const BlobShape& shape = {});

std::shared_ptr<engine::Mesh> MakeBlobMesh(const BlobShape& shape = {});

}  // namespace body
