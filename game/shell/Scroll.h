#pragma once
// Drives two bends of its object's mesh from one number, like a banner rolled on two rods:
// bend 0 sits `gap` ahead of `pos`, bend 1 `gap` behind, and the object follows `pos` from
// its base x. Something else in the scene moves `pos`.

#include <vector>

#include <glm/glm.hpp>

#include "engine/motion/Bend.h"
#include "engine/core/Component.h"

class Scroll : public engine::Component {
 public:
  float pos = 0.0f;
  float gap = 0.5f;
  glm::vec3 wpos{0.0f};
  // Empty: the object's bends, in component order, are taken on the first frame.
  std::vector<engine::Ref<engine::Bend>> bends;

  void Update() override;

 private:
  bool reported_ = false;
};
