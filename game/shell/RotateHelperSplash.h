#pragma once
// Turns its object to (or from) the angles of `EndingRotation`, in degrees about x, y and z,
// once when the object starts; `PlayTween` can also be bound to a control.

#include <glm/glm.hpp>

#include "engine/motion/Tween.h"
#include "game/shell/SplashTweenHelper.h"

class RotateHelperSplash : public SplashTweenHelper<RotateHelperSplash, SplashMotion::Rotate> {
 public:
  enum class ToTransform { RotateTo, RotateFrom };

  engine::EaseType EaseType = engine::EaseType::Linear;
  engine::LoopType loopType = engine::LoopType::None;
  ToTransform toTransform = ToTransform::RotateTo;
  glm::vec3 EndingRotation{0.0f};
  float time = 1.0f;
  float delay = 0.0f;

 private:
  friend SplashTweenHelper;
  const glm::vec3& TweenValues() const { return EndingRotation; }
};
