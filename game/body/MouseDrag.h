#pragma once
// Plays the drag sound while the pointer moves across this object and tells the workshop
// whether the pointer is moving.

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class MouseDrag : public engine::Component {
 public:
  // The drag sound; its clip and settings come from the scene.
  engine::Ref<engine::AudioSource> audio;

  void Update() override;
  // Every frame the primary pointer stays held after a press on this object's collider.
  void OnPointerDrag() override;
};
