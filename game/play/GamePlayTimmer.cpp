/*
 * Runs the countdown as a coroutine begun in Start, then shuts play down in TimeIsUp. Awake also
 * registers an instance and a reward hook that reaches it through the static reference.
 */
#include "game/play/GamePlayTimmer.h"

#include <fmt/format.h>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/body/MeshDeformerInput.h"
#include "game/host/Constant.h"
#include "game/host/Data.h"
#include "game/play/GenerateCoins.h"

engine::Ref<GamePlayTimmer> GamePlayTimmer::_instance;

void GamePlayTimmer::Awake() {
  engine::Log::Message("Instance Ok");
  // An instance that is still registered keeps its place; the hook looks it up at each call, so it
  // does not hold on to a destroyed timer.
  if (!_instance) _instance = this;
  Data::timeOutReward = [] {
    if (GamePlayTimmer* timer = _instance.Get()) timer->GiveWatchReward();
  };
}

void GamePlayTimmer::Start() { TimeCountDown(timeMaxInSeconds); }

void GamePlayTimmer::TimeCountDown(int maxtime) { StartCoroutine(CountDown(maxtime)); }

engine::Task GamePlayTimmer::CountDown(int maxtime) {
  int m = maxtime;
  engine::Log::Message(fmt::format("time : {}", m));
  // Zero is included, so 60 shows 61 values. 65 reads "1 : 5", without padding, and a negative
  // start goes straight to TimeIsUp.
  while (m >= 0) {
    seconds = m % 60;
    mint = m / 60;
    if (engine::Text* label = timmer.Get()) label->text = fmt::format("{} : {}", mint, seconds);
    m = m - 1;
    co_await engine::WaitForSeconds(1.0f);
  }
  TimeIsUp();
}

void GamePlayTimmer::TimeIsUp() {
  timeIsUp_ = true;
  if (engine::GameObject* popup = gameOverPopup.Get()) popup->SetActive(true);
  Constant::ReportState(3, "GamePlayTimmer");
  // The coin generator and its sound sit on the timer's own object.
  if (auto* coins = gameObject().GetComponent<GenerateCoins>()) coins->SetEnabled(false);
  // The generator is disabled first, because its Update could start the sound again on the next
  // press.
  if (auto* sound = gameObject().GetComponent<engine::AudioSource>()) sound->Stop();
  if (MeshDeformerInput* input = _slime1.Get()) input->SetEnabled(false);
  if (engine::Ripple* ripple = _slime2.Get()) ripple->SetEnabled(false);
}

void GamePlayTimmer::CallVideoAd() {
  // The mark must be set before the request, since it decides where the reward goes.
  Data::isTimeOut = true;
  engine::Log::Message("激励4");
  Data::RewardedAdWatched();
}

void GamePlayTimmer::GiveWatchReward() {}

const engine::OperationTable& GamePlayTimmer::Operations() const {
  static const engine::OperationTable table{
      {"TimeCountDown", &GamePlayTimmer::TimeCountDown},
      {"CallVideoAd", &GamePlayTimmer::CallVideoAd},
      {"GiveWatchReward", &GamePlayTimmer::GiveWatchReward},
  };
  return table;
}
