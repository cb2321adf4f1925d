#pragma once
// A pop-up's entrance: each time it is shown it slides in from `slide` below its place and
// fades in. Runs on real time, so pop-ups shown while the game is paused still arrive.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/motion/Ease.h"

class PopUpEntrance : public engine::Component {
 public:
  glm::vec2 slide{0.0f, -160.0f};
  float seconds = 0.35f;
  engine::EaseType easeType = engine::EaseType::EaseOutBack;

  void Awake() override;
  void OnEnable() override;

 private:
  glm::vec2 home_{0.0f};
};
