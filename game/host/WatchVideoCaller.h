#pragma once
// A rewarded-video button: asks the dispatcher for a video.

#include "engine/core/Component.h"

class WatchVideoCaller : public engine::Component {
 public:
  void RewardedVideoAdCaller();

  const engine::OperationTable& Operations() const override;
};
