#pragma once
// Turns the pointer (pointer mode) or every finger (touch mode) into pushes on the slime
// bodies that camera rays hit, and keeps the shared pointer-held flag.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Physics.h"

class MeshDeformerInput : public engine::Component {
 public:
  // Strength of every push.
  float force = 10.0f;
  // World units by which the push point sits off the surface, along the hit normal.
  float forceOffset = 0.1f;
  // The layers the rays of touch mode test.
  unsigned touchInputMask = engine::kDefaultRaycastLayers;

  // Flips between pointer mode and touch mode (bound to a scene button).
  void OnButtonClick();
  // Pushes at every hit within 100 world units along the pointer's ray.
  void HandleDrag();

  bool touchMode() const { return Multitouch; }

  void Update() override;
  // The engine's drag across this object also drags the slime.
  void OnPointerDrag() override { HandleDrag(); }
  const engine::OperationTable& Operations() const override;

  static constexpr float kDragReach = 100.0f;

 private:
  // Pushes at the nearest hit along the pointer's ray.
  void HandleInput();
  void PushAt(const engine::RaycastHit& hit);

  bool Multitouch = false;
};
