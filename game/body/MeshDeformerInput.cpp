/*
 * Turns the held pointer or the current touches into pushes on the deformers their rays hit.
 * Multitouch picks the path in each Update: the pointer path also keeps the shared pressed flag
 * that selects the deformers' damping, while the touch path sends one masked ray per touch.
 */
#include "game/body/MeshDeformerInput.h"

#include "engine/input/Input.h"
#include "engine/render/Renderers.h"
#include "game/body/MeshDeformer.h"
#include "game/body/SlimePointer.h"

namespace {

const engine::Camera* MainCamera() { return engine::Camera::main(); }

}  // namespace

void MeshDeformerInput::OnButtonClick() { Multitouch = !Multitouch; }

void MeshDeformerInput::PushAt(const engine::RaycastHit& hit) {
  auto* object = hit.gameObject();
  if (!object) return;
  auto* deformer = object->GetComponent<MeshDeformer>();
  if (!deformer) return;
  // The push point is moved off the surface along its normal: a hit at height 1 facing up with
  // offset 0.1 pushes from height 1.1.
  deformer->AddDeformingForce(hit.point + hit.normal * forceOffset, force);
}

void MeshDeformerInput::HandleInput() {
  const auto* camera = MainCamera();
  if (!camera) return;
  auto ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  if (auto hit = engine::Physics::Raycast(ray)) PushAt(*hit);
}

void MeshDeformerInput::HandleDrag() {
  const auto* camera = MainCamera();
  if (!camera) return;
  auto ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  // Each hit within kDragReach is pushed, not just one.
  for (const auto& hit : engine::Physics::RaycastAll(ray, kDragReach)) PushAt(hit);
}

void MeshDeformerInput::Update() {
  using engine::Input;
  if (!Multitouch) {
    if (Input::GetMouseButton(0)) {
      // Both casts run in every held frame, so a body hit by both takes two pushes.
      HandleInput();
      HandleDrag();
    }
    if (Input::GetMouseButtonDown(0)) MeshDeformer::mouseDown = true;
    if (Input::GetMouseButtonUp(0)) {
      MeshDeformer::mouseDown = false;
      SlimePointer::moving = false;
    }
    return;
  }
  if (Input::touchCount() == 0) return;
  const auto* camera = MainCamera();
  if (!camera) return;
  for (const auto& touch : Input::touches()) {
    auto ray = camera->ScreenPointToRay(touch.position);
    if (auto hit = engine::Physics::Raycast(ray, engine::kNoDistanceLimit, touchInputMask)) PushAt(*hit);
  }
}

const engine::OperationTable& MeshDeformerInput::Operations() const {
  // Built once on the first call and shared by all instances, so it holds member pointers and no
  // object state.
  static const engine::OperationTable table{
      {"OnButtonClick", &MeshDeformerInput::OnButtonClick},
      {"HandleDrag", &MeshDeformerInput::HandleDrag},
  };
  return table;
}
