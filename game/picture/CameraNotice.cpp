/*
 * Sets the notice's visibility once at start, from the camera source found then.
 */
#include "game/picture/CameraNotice.h"

#include "engine/GameObject.h"
#include "engine/NativeCamera.h"

void CameraNotice::Start() {
  if (engine::GameObject* shown = notice.Get())
    shown->SetActive(engine::NativeCamera::source() == engine::CameraSource::None);
}
