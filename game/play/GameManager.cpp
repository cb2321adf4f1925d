/*
 * Refreshes the coin label each frame and answers the header's buttons. Leaving, the reward video
 * and sharing are handed on to the scene manager, the Constant bridge and ShareScreenshot.
 */
#include "game/play/GameManager.h"

#include <fmt/format.h>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/data/Coins.h"
#include "game/data/PrefKeys.h"
#include "game/diagnostics/StaticScript.h"
#include "game/host/Constant.h"
#include "game/play/ShareScreenshot.h"

void GameManager::Start() {
  Constant::ReportState(2, "GameManager");
}

void GameManager::Update() {
  if (engine::Text* label = coinsText.Get()) label->text = fmt::format("{}", prefs::Get(prefs::kCoins));
}

void GameManager::ClickOnHomeButton() {
  StaticScript::PlayClick();
  engine::SceneManager::LoadScene("mainScene");
  Constant::ReportState(5, "ClickOnHomeButton");
}

void GameManager::VideoGetCoins() {
  // Coins are paid in the callback, not on the click, and it captures nothing, so it does not
  // depend on this object. Without a bridge the click does nothing.
  if (Constant* bridge = Constant::Registered("VideoGetCoins")) bridge->openVideo([] { AddCoins(kVideoReward); });
}

void GameManager::OnScreenShotClick() {
  StaticScript::PlayClick();
  engine::GameObject* header = headerPanel.Get();
  if (header) header->SetActive(false);
  // Passing the header along is what gets it shown again.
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
