#pragma once
// The rest shape of a mesh that bends modify, and the pass that applies them (engine
// internals; one per object, added by its first bend).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/motion/Bend.h"
#include "engine/render/Mesh.h"

namespace engine {

class BendStack : public Component {
 public:
  void Register(Bend& bend);
  void MarkDirty() { dirty_ = true; }
  // Runs the bends on the rest shape when anything changed since the last time.
  void ApplyIfChanged();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Applied {
    Ref<Bend> bend;
    bool on = false;
    glm::vec3 gizmo{0.0f};
    BendAxis along = BendAxis::X, towards = BendAxis::Y;
    float angle = 0.0f, length = 0.0f, side = 0.0f;
  };
  bool Changed();
  Task Run();

  std::vector<Applied> bends_;
  std::shared_ptr<Mesh> mesh_;
  std::vector<glm::vec3> rest_;
  std::uint64_t writtenVersion_ = 0;
  std::uint64_t sequence_ = 0;
  bool dirty_ = true;
};

}  // namespace engine
