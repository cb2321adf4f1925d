#pragma once
// Lays the shown children of an interface element side by side, centred, `spacing` apart,
// so buttons that hide themselves (by channel) leave no gaps.

#include "engine/core/Component.h"

class RowOfVisible : public engine::Component {
 public:
  float spacing = 30.0f;
  void Update() override;
};
