#pragma once
// The slime body's frame written the plain way: arrays of 3-vectors, one vertex at a time,
// one pass per push, the normals summed triangle by triangle. It is the yardstick the fast
// kernel (DeformerKernel.h) is held to, bit for bit, and its speed is measured beside it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "game/body/DeformerKernel.h"

namespace body {

class DeformerReference {
 public:
  std::vector<glm::vec3> originalVertices;
  std::vector<glm::vec3> displacedVertices;
  std::vector<glm::vec3> vertexVelocities;
  std::vector<std::uint32_t> triangles;
  std::vector<glm::vec3> normals;
  bool flushDenormals = true;

  // Rest and current positions from `rest`, velocities zero.
  void Reset(const std::vector<glm::vec3>& rest, const std::vector<std::uint32_t>& tris);

  void UpdateVertex(std::size_t i, const SpringStep& step);
  void AddForceToVertex(std::size_t i, const VertexPush& push);
  void Step(const SpringStep& step);
  void Push(const VertexPush& push);
  // Area-weighted vertex normals of the displaced positions (or of other positions of the
  // same vertices).
  void RecalculateNormals();
  void RecalculateNormals(const std::vector<glm::vec3>& positions);
  // The same frame as DeformerKernel::Frame, pass after pass.
  void Frame(const VertexPush* before, std::size_t beforeCount, const SpringStep& step, const VertexPush* after,
             std::size_t afterCount, const FrameOutput& out);
};

}  // namespace body
