/*
 * Steps a soft body one vertex at a time: Frame adds the earlier pushes to the velocities, runs
 * the spring step, adds the later pushes, then takes normals from a copy of the positions that may
 * carry waves. Reset has to come first, because the loops run over the displaced positions and
 * index the rest positions and velocities alongside. Velocities carry over from frame to frame,
 * while normals are rebuilt from zero.
 */
#include "game/body/DeformerReference.h"

#include <cmath>

namespace body {

void DeformerReference::Reset(const std::vector<glm::vec3>& rest, const std::vector<std::uint32_t>& tris) {
  originalVertices = rest;
  displacedVertices = rest;
  vertexVelocities.assign(rest.size(), glm::vec3(0.0f));
  triangles = tris;
  normals.assign(rest.size(), glm::vec3(0.0f));
}

void DeformerReference::UpdateVertex(std::size_t i, const SpringStep& step) {
  glm::vec3 velocity = vertexVelocities[i];
  glm::vec3 displacement = displacedVertices[i] - originalVertices[i];
  // The spring pull goes in before the damping, and the position then moves by the new velocity.
  // From rest with displacement 1, springForce 20, damping 5, dt 0.02 and scale 1, velocity
  // becomes -0.4, then -0.36, and the vertex moves by -0.0072.
  velocity -= displacement * step.springForce * step.dt;
  velocity *= 1.0f - step.damping * step.dt;
  vertexVelocities[i] = velocity;
  displacedVertices[i] += velocity * (step.dt / step.uniformScale);
}

void DeformerReference::AddForceToVertex(std::size_t i, const VertexPush& push) {
  glm::vec3 pointToVertex = (displacedVertices[i] - push.point) * push.uniformScale;
  // The added 1 keeps the force finite at the push point; at distance 2 a force of 10 falls to 10
  // / 5 = 2.
  float attenuated = push.force / (1.0f + glm::dot(pointToVertex, pointToVertex));
  float velocity = attenuated * push.dt;
  float length = glm::length(pointToVertex);
  // A vertex closer than 1e-5 has no usable direction, so the push leaves its velocity unchanged
  // instead of dividing by nearly zero.
  glm::vec3 direction = length > 1e-5f ? pointToVertex / length : glm::vec3(0.0f);
  vertexVelocities[i] += direction * velocity;
}

void DeformerReference::Step(const SpringStep& step) {
  for (std::size_t i = 0; i < displacedVertices.size(); ++i) UpdateVertex(i, step);
}

void DeformerReference::Push(const VertexPush& push) {
  for (std::size_t i = 0; i < displacedVertices.size(); ++i) AddForceToVertex(i, push);
}

void DeformerReference::RecalculateNormals() { RecalculateNormals(displacedVertices); }

void DeformerReference::RecalculateNormals(const std::vector<glm::vec3>& positions) {
  const std::size_t n = positions.size();
  normals.assign(n, glm::vec3(0.0f));
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a >= n || b >= n || c >= n) continue;
    // The cross product's length is twice the triangle's area, so larger faces weigh more in the
    // sums below.
    glm::vec3 face =
        glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (auto& normal : normals) {
    float length = std::sqrt(glm::dot(normal, normal));
    // A vertex without faces, or whose faces cancel out, keeps a zero normal instead of NaN.
    normal = length > 0.0f ? normal / length : glm::vec3(0.0f);
  }
}

void DeformerReference::Frame(const VertexPush* before, std::size_t beforeCount, const SpringStep& step,
                              const VertexPush* after, std::size_t afterCount, const FrameOutput& out) {
  ScopedDenormalFlush flush(flushDenormals);
  for (std::size_t p = 0; p < beforeCount; ++p) Push(before[p]);
  Step(step);
  for (std::size_t p = 0; p < afterCount; ++p) Push(after[p]);
  // The drawn surface: the body's positions with the waves on, and its normals.
  std::vector<glm::vec3> surface = displacedVertices;
  // Waves go on the copy only; written into displacedVertices, they would stretch the springs in
  // the next frame.
  if (const SurfaceWaves* w = out.waves)
    for (std::size_t i = 0; i < surface.size(); ++i)
      surface[i] = (surface[i] + w->cosPart->Get(i) * w->phaseCos) - w->sinPart->Get(i) * w->phaseSin;
  RecalculateNormals(surface);
  for (std::size_t i = 0; i < surface.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      if (out.positions) out.positions[i * out.positionStride + k] = surface[i][k];
      if (out.normals) out.normals[i * out.normalStride + k] = normals[i][k];
    }
  }
}

}  // namespace body
