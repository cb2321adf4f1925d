#include "game/shell/Utility.h"

#include "engine/render/Physics.h"
#include "engine/render/Renderers.h"

bool Utility::status = false;
engine::TouchPhase Utility::touchPhase = engine::TouchPhase::Canceled;

engine::TouchPhase Utility::getTouched_Phase2D(int index) {
  touchPhase = index >= 0 && index < engine::Input::touchCount() ? engine::Input::GetTouch(index).phase
                                                                 : engine::TouchPhase::Canceled;
  return touchPhase;
}

bool Utility::isClicked_2D(const engine::Collider* collider) {
  status = false;
  const engine::Camera* camera = engine::Camera::main();
  if (collider && camera && engine::Input::touchCount() == 1) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
      // The pointer's ray meets each sprite in its own plane: a point at depth 0 would be the
      // eye of a perspective camera, where no sprite lies.
      const auto hit = engine::Physics2D::GetRayIntersection(camera->ScreenPointToRay(touch.position));
      status = hit && hit->collider == collider;
    }
  }
  return status;
}
