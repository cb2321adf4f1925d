#include "game/play/GamePlayTimmer.h"

#include "engine/Log.h"
#include "game/play/Data.h"

engine::Ref<GamePlayTimmer> GamePlayTimmer::_instance;

void GamePlayTimmer::Awake() {
  engine::Log::Message("Instance Ok");
  if (!_instance) _instance = this;
}

void GamePlayTimmer::CallVideoAd() {
  Data::isTimeOut = true;
  engine::Log::Message("激励4");
  Data::RewardedAdWatched();
}

void GamePlayTimmer::GiveWatchReward() {}

const engine::OperationTable& GamePlayTimmer::Operations() const {
  static const engine::OperationTable table = [] {
    engine::OperationTable t;
    t.Add("CallVideoAd", &GamePlayTimmer::CallVideoAd);
    t.Add("GiveWatchReward", &GamePlayTimmer::GiveWatchReward);
    return t;
  }();
  return table;
}
