#pragma once
// The slime body's soft surface: every vertex springs back towards its rest position, damped,
// and pushes near the surface add velocity towards (or away from) the push point.
// Single-precision throughout; the arithmetic runs in body::DeformerKernel.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "game/body/DeformerKernel.h"

class MeshDeformer : public engine::Component {
 public:
  // Velocity change per second per unit of displacement from rest (local units).
  float springForce = 20.0f;
  // Damping rates per second while the primary pointer is held, and at all other times.
  float dampingDown = 5.0f;
  float dampingUp = 5.0f;
  // Passes that blend each shading normal with its neighbours' before the body is drawn
  // (lighting only: the surface and the physics are untouched). A pull's tip and a fold
  // then shade as a soft curve instead of a dark dot and glints. 0 leaves the true normals.
  int shadingSmoothing = 0;
  // True from the frame the primary pointer goes down to the frame it is released; written
  // only by the touch input, read by every deformer.
  static bool mouseDown;

  // A push centred on a world point; a positive force draws the vertices towards it. Pushes
  // add up; before the set-up step they find nothing to act on and are ignored.
  void AddDeformingForce(glm::vec3 point, float force);

  // Set-up step: the object's own copy of its mesh and the per-vertex arrays.
  void Start() override;
  // Frame step: every vertex one damped spring step, then positions and normals into the
  // mesh (in place, no allocation). A ripple that covers the body is put on the drawn
  // surface in the same pass; the body's own positions never carry it.
  void Update() override;

  bool isSetUp() const { return kernel_.planned(); }
  const std::shared_ptr<engine::Mesh>& mesh() const { return deformingMesh; }
  // How far vertex i stands from its rest position now (local units): the springs' own
  // surface, without a ripple's waves.
  float displacementOf(std::size_t i) const { return glm::length(displacedVertices.Get(i) - originalVertices.Get(i)); }
  // Where vertex i stands from its rest position now (local units), the same surface.
  glm::vec3 offsetOf(std::size_t i) const { return displacedVertices.Get(i) - originalVertices.Get(i); }

 private:
  friend struct MeshDeformerTestAccess;
  // Pushes are applied at the next frame step in the order they came, each with the frame
  // step and scale of its own moment: velocities come out exactly as if applied at once
  // (nothing else reads or moves the vertices in between), and the step and pushes share one
  // pass over memory.
  static constexpr std::size_t kPendingPushes = 16;

  void ApplyPendingPushes();
  void SmoothShadingNormals(std::vector<glm::vec3>& normals);
  // The surface waves of the ripple covering this body this frame; null when none runs.
  const body::SurfaceWaves* WavesThisFrame();

  std::shared_ptr<engine::Mesh> deformingMesh;
  body::Vec3Array originalVertices;
  body::Vec3Array displacedVertices;
  body::Vec3Array vertexVelocities;
  float uniformScale = 1.0f;

  body::DeformerKernel kernel_;
  std::array<body::VertexPush, kPendingPushes> pending_{};
  std::size_t pendingCount_ = 0;

  // The ripple's parts at the rest positions, along the rest normals; made again when the
  // ripple or its settings change.
  std::vector<glm::vec3> restNormals_;
  body::Vec3Array waveCosPart_;
  body::Vec3Array waveSinPart_;
  const void* wavesFrom_ = nullptr;
  std::uint64_t wavesKey_ = 0;
  body::SurfaceWaves waves_;

  // Each vertex's neighbours (vertices [neighbourStart_[i], neighbourStart_[i + 1]) of
  // neighbours_), and a scratch copy of the normals for smoothing.
  std::vector<std::uint32_t> neighbourStart_;
  std::vector<std::uint32_t> neighbours_;
  std::vector<glm::vec3> smoothed_;
};
