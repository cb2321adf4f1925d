#pragma once
// An animated ripple surface: rings of small waves that run out across a mesh from a centre,
// along each vertex's normal. It works on the mesh of its own object, or, when that has none,
// on the meshes of its active children (a holder of several prepared bodies, one of them
// shown). The waves go on after every frame step, on top of whatever else moved the vertices
// that frame, and come off again when the ripple is switched off.
//
// A body that rewrites its vertices every frame anyway (a deformer) does better to put the
// waves on in its own pass: it claims its mesh each frame, takes the wave's two parts per
// rest point once (WaveParts) and this frame's two phase terms (PhaseTerms), and writes
//   point + direction * (cosPart * phaseCos - sinPart * phaseSin);
// the ripple then leaves that mesh alone, and no vertex is copied or normal recomputed twice.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class Ripple : public Component {
 public:
  // Height of a wave crest, in the mesh's local units.
  float amplitude = 0.02f;
  // Distance between crests, local units.
  float wavelength = 0.6f;
  // Crest speed, local units per second of game time.
  float speed = 0.4f;
  // Where the rings start (mesh local space) and how fast they fade with the distance from
  // there (per local unit; 0 never fades).
  glm::vec3 centre{0.0f, 1.0f, 0.0f};
  float falloff = 0.6f;

  // Seconds of game time the waves have run.
  float phase() const { return phase_; }
  // The offset along the surface normal that a surface point gets at the current phase.
  float OffsetAt(const glm::vec3& localPoint) const;
  // How many meshes carry waves now.
  int surfacesWithWaves() const;

  // Puts this frame's waves on (the ripple's sequence calls it after every frame step).
  void ApplyWaves();

  // The enabled ripple that covers a body: on the body itself, or on its parent when that
  // holds bodies without a mesh of its own. None when no ripple runs there.
  static Ripple* Covering(const GameObject& body);
  // The mesh carries this frame's waves already: the ripple does not touch it this frame.
  void Claim(const Mesh& mesh);
  // OffsetAt(p) = cosPart * phaseCos - sinPart * phaseSin: the parts of a rest point...
  void WaveParts(const glm::vec3& localPoint, float& cosPart, float& sinPart) const;
  // ...and the terms of the phase this frame's waves are drawn at.
  void PhaseTerms(float& phaseCos, float& phaseSin) const;
  // Changes whenever a setting that WaveParts depends on changes.
  std::uint64_t partsKey() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Surface {
    std::shared_ptr<Mesh> mesh;
    std::vector<glm::vec3> baseVertices;
    std::vector<glm::vec3> baseNormals;
    std::uint64_t writtenVersion = 0;
    bool wavesOn = false;
  };

  Task Run();
  void Wave(Surface& surface);
  // Back to the surface as it was before the waves went on, unless something else rewrote
  // it since (then it no longer carries them).
  static void RemoveWaves(Surface& surface);
  void RemoveAllWaves();

  std::vector<Surface> surfaces_;
  std::vector<const Mesh*> claimed_;
  std::int64_t claimedFrame_ = -1;
  std::int64_t advancedFrame_ = -1;
  float phase_ = 0.0f;
  std::uint64_t sequence_ = 0;
};

}  // namespace engine
