#pragma once
// The rewarded-video dispatcher: every video button of the game ends here. It asks the host
// bridge for a video and leaves one shared reward callback with it, which pays 300 coins, or
// hands over to the play timer's hook when the video was asked for after the time ran out.

#include <functional>

#include "engine/core/Component.h"

class Data : public engine::Component {
 public:
  // The time-out mark: set by GamePlayTimmer::CallVideoAd right before its request, cleared
  // by the shared reward callback. Lives for the whole run, never stored.
  static bool isTimeOut;
  // What a reward paid after the time ran out does instead of the 300 coins: the play timer
  // fills it when it wakes (its watch reward, while the timer is there).
  static std::function<void()> timeOutReward;

  // Asks the bridge for a rewarded video with the shared reward callback.
  static void RewardedAdWatched();
  // Adds `coins` to the stored total and logs the new total.
  static void CoinsAddition(int coins);
  // The one callback every request leaves with the bridge: made on first use, then reused.
  static const std::function<void()>& SharedRewardCallback();

  void Start() override;
};
