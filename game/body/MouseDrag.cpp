/*
 * Ties the drag sound and the shared moving flag to mouse motion during a drag, and stops the
 * sound when button 0 is released.
 */
#include "game/body/MouseDrag.h"

#include "engine/input/Input.h"
#include "game/body/SlimePointer.h"

void MouseDrag::Update() {
  if (engine::Input::GetMouseButtonUp(0))
    if (auto* source = audio.Get()) source->Stop();
}

void MouseDrag::OnPointerDrag() {
  using engine::Input;
  auto* source = audio.Get();
  if (Input::GetAxis("Mouse X") != 0.0f || Input::GetAxis("Mouse Y") != 0.0f) {
    SlimePointer::moving = true;
    // Playing only when silent keeps the clip from restarting on every dragged frame.
    if (source && !source->isPlaying()) source->Play();
  } else {
    if (source) source->Stop();
    SlimePointer::moving = false;
  }
}
