#include "game/play/GameManager.h"

#include <fmt/format.h>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/data/Coins.h"
#include "game/data/PrefKeys.h"
#include "game/diagnostics/StaticScript.h"
#include "game/host/Constant.h"
#include "game/play/ShareScreenshot.h"

namespace {

// The app-wide bridge; every scene has one, so its absence is a set-up fault worth a clear line.
Constant* Bridge(const char* operation) {
  Constant* bridge = Constant::instance.Get();
  if (!bridge) engine::Log::Error(fmt::format("{}: no host bridge (Constant) is registered", operation));
  return bridge;
}

}  // namespace

void GameManager::Start() {
  if (Constant* bridge = Bridge("GameManager")) bridge->changeState(2);
}

void GameManager::Update() {
  if (engine::Text* label = coinsText.Get()) label->text = fmt::format("{}", prefs::Get(prefs::kCoins));
}

void GameManager::ClickOnHomeButton() {
  StaticScript::PlayClick();
  engine::SceneManager::LoadScene("mainScene");
  if (Constant* bridge = Bridge("ClickOnHomeButton")) bridge->changeState(5);
}

void GameManager::VideoGetCoins() {
  if (Constant* bridge = Bridge("VideoGetCoins")) bridge->openVideo([] { AddCoins(kVideoReward); });
}

void GameManager::OnScreenShotClick() {
  StaticScript::PlayClick();
  engine::GameObject* header = headerPanel.Get();
  if (header) header->SetActive(false);
  ShareScreenshot(*this, text, text, header);
}

const engine::OperationTable& GameManager::Operations() const {
  static const engine::OperationTable table{
      {"ClickOnHomeButton", &GameManager::ClickOnHomeButton},
      {"VideoGetCoins", &GameManager::VideoGetCoins},
      {"OnScreenShotClick", &GameManager::OnScreenShotClick},
  };
  return table;
}
