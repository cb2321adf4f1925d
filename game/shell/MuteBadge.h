#pragma once
// Shows its object's sprite only while the game is muted, so a silent game says why.

#include "engine/core/Component.h"

class MuteBadge : public engine::Component {
 public:
  void Update() override;
};
