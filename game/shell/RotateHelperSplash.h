#pragma once
// Turns its object to (or from) the angles of `EndingRotation`, in degrees about x, y and z,
// once when the object starts; `PlayTween` can also be bound to a control.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Tween.h"

class RotateHelperSplash : public engine::Component {
 public:
  enum class ToTransform { RotateTo, RotateFrom };

  engine::EaseType EaseType = engine::EaseType::Linear;
  engine::LoopType loopType = engine::LoopType::None;
  ToTransform toTransform = ToTransform::RotateTo;
  glm::vec3 EndingRotation{0.0f};
  float time = 1.0f;
  float delay = 0.0f;

  void PlayTween();

  void Start() override;
  const engine::OperationTable& Operations() const override;
};
