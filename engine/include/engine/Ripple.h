#pragma once
// An animated ripple surface: rings of small waves that run out across a mesh from a centre,
// along each vertex's normal. It works on the mesh of its own object, or, when that has none,
// on the meshes of its active children (a holder of several prepared bodies, one of them
// shown). The waves go on after every frame step, on top of whatever else moved the vertices
// that frame (a deformer), and come off again when the ripple is switched off.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Mesh.h"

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
  float phase_ = 0.0f;
  std::uint64_t sequence_ = 0;
};

}  // namespace engine
