#pragma once
// Scales its object to (or from) `EndPoint` x and y (the z scale is never passed and stays)
// once when the object starts; `PlayTween` can also be bound to a control.

#include <glm/glm.hpp>

#include "engine/motion/Tween.h"
#include "game/shell/SplashTweenHelper.h"

class ScaleHelperSplash : public SplashTweenHelper<ScaleHelperSplash, SplashMotion::Scale> {
 public:
  enum class ToTransform { ScaleTo, ScaleFrom };

  engine::EaseType EaseType = engine::EaseType::Linear;
  engine::LoopType loopType = engine::LoopType::None;
  ToTransform toTransform = ToTransform::ScaleTo;
  glm::vec3 EndPoint{0.0f};
  float time = 1.0f;
  float delay = 0.0f;

 private:
  friend SplashTweenHelper;
  const glm::vec3& TweenValues() const { return EndPoint; }
};
