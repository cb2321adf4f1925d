#pragma once
// The play scene's countdown. This file holds the side the rewarded-video dispatcher needs:
// the registered timer, the game-over pop-up's video request and its reward hook. The
// countdown and the time-up step join here (TimeCountDown, the pop-up, the slime's inputs).

#include "engine/Component.h"
#include "engine/Object.h"

class GamePlayTimmer : public engine::Component {
 public:
  // The registered timer; an instance destroyed with an earlier play scene reads as none.
  static engine::Ref<GamePlayTimmer> _instance;

  // For the game-over pop-up's video button: sets the dispatcher's time-out mark and asks
  // for a video, whose reward then goes to GiveWatchReward instead of paying coins.
  void CallVideoAd();
  // The reward of a video watched after the time was up. It grants nothing.
  void GiveWatchReward();

  void Awake() override;
  const engine::OperationTable& Operations() const override;
};
