#pragma once
// Moves its object to (or from) `EndPoint` x and y (the z coordinate is never passed and
// stays) once when the object starts, unless `playOnce` is set; `PlayTween` can also be
// bound to a control.

#include <glm/glm.hpp>

#include "engine/motion/Tween.h"
#include "game/shell/SplashTweenHelper.h"

class MoveHelperSplash : public SplashTweenHelper<MoveHelperSplash, SplashMotion::Move> {
 public:
  enum class ToTransform { MoveTo, MoveFrom };

  engine::EaseType EaseType = engine::EaseType::Linear;
  engine::LoopType loopType = engine::LoopType::None;
  ToTransform toTransform = ToTransform::MoveTo;
  glm::vec3 EndPoint{0.0f};
  float time = 1.0f;
  float delay = 0.0f;
  // Set: nothing plays when the object starts.
  bool playOnce = false;
  // True until the first frame after the type is first used.
  static bool playTweenForOnce;

  // A there-and-back move: to (or from) `EndPoint` with no loop, then, `time` seconds
  // later, back to where the object was when this was called. Nothing starts it by itself.
  void PlayTweenForOnce();

  void Start() override;
  void Update() override;
  const engine::OperationTable& Operations() const override;

 private:
  friend SplashTweenHelper;
  const glm::vec3& TweenValues() const { return EndPoint; }

  engine::Task ReturnAfter(float seconds, glm::vec3 home);
  // One leg of the there-and-back move: x and y over `time` with `EaseType`, no loop kind.
  engine::TweenArgs Leg(glm::vec2 to, float startDelay) const;
};
