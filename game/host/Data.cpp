#include "game/host/Data.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/Coins.h"
#include "game/host/Constant.h"

bool Data::isTimeOut = false;
std::function<void()> Data::timeOutReward;

namespace {

void PayReward() {
  engine::Log::Message("Reward Received");
  if (Data::isTimeOut) {
    Data::isTimeOut = false;
    if (Data::timeOutReward) Data::timeOutReward();
    return;
  }
  std::int32_t total = AddCoins(300);
  engine::Log::Message(fmt::format("Total Coins : {}", total));
}

}  // namespace

const std::function<void()>& Data::SharedRewardCallback() {
  static const std::function<void()> callback = PayReward;
  return callback;
}

void Data::RewardedAdWatched() {
  Constant* bridge = Constant::instance.Get();
  if (!bridge) {
    // Scenes register the bridge before anything can ask for a video; a scene that lacks it
    // is a set-up fault, so say so instead of crashing the button.
    engine::Log::Error("A rewarded video was asked for, but no host bridge (Constant) is registered");
    return;
  }
  bridge->openVideo(SharedRewardCallback());
}

void Data::CoinsAddition(int coins) {
  std::int32_t total = AddCoins(coins);
  engine::Log::Message(fmt::format("{} : Coins Added. Total Coins : {}", coins, total));
}

void Data::Start() { gameObject().DontDestroyOnLoad(); }
