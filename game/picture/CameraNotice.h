#pragma once
// Tells the player when this computer has no camera, so the gallery is the way to a picture.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CameraNotice : public engine::Component {
 public:
  // Shown when the computer has no camera, hidden otherwise.
  engine::Ref<engine::GameObject> notice;

  void Start() override;
};
