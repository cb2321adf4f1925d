#pragma once
// The deformer's private state as the body tests read it. One definition shared by every
// test file: the deformer befriends this one struct, so each file must see the same class.

#include <cstddef>

#include <glm/glm.hpp>

#include "game/body/MeshDeformer.h"

struct MeshDeformerTestAccess {
  // Pushes wait for the next frame step; reading state first applies them, as the frame
  // step would.
  static void Settle(MeshDeformer& d) { d.ApplyPendingPushes(); }
  static glm::vec3 Displaced(MeshDeformer& d, std::size_t i) { return Settle(d), d.displacedVertices.Get(i); }
  static glm::vec3 Velocity(MeshDeformer& d, std::size_t i) { return Settle(d), d.vertexVelocities.Get(i); }
  static glm::vec3 Original(MeshDeformer& d, std::size_t i) { return d.originalVertices.Get(i); }
  static void Put(MeshDeformer& d, std::size_t i, glm::vec3 displaced, glm::vec3 velocity) {
    Settle(d);
    d.displacedVertices.Set(i, displaced);
    d.vertexVelocities.Set(i, velocity);
  }
  static float Scale(const MeshDeformer& d) { return d.uniformScale; }
  // Pushes received since the last frame step (they are applied at the next one).
  static std::size_t Pending(const MeshDeformer& d) { return d.pendingCount_; }
  static void ClearPending(MeshDeformer& d) { d.pendingCount_ = 0; }
};
