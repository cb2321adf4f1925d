/*
 * Decides once, at the start, whether the notice shows; a later change goes unnoticed.
 */
#include "game/picture/CameraNotice.h"

#include "engine/core/GameObject.h"
#include "engine/platform/NativeCamera.h"

void CameraNotice::Start() {
  if (engine::GameObject* shown = notice.Get())
    shown->SetActive(engine::NativeCamera::source() == engine::CameraSource::None);
}
