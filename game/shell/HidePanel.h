#pragma once
// Closes a pop-up that moved the camera: 0.2 s after PanelOff the main camera goes back to
// where the video controller found it (only in the scene where it was found, and once), the
// saved canvas shows its children again, and the pop-up hides.

#include "engine/core/Component.h"

class HidePanel : public engine::Component {
 public:
  static constexpr float kDelay = 0.2f;

  void PanelOff();
  void _delay();

  const engine::OperationTable& Operations() const override;
};
