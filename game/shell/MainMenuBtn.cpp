/*
 * Reports state 1 to the host when the title starts, and state 5 once the main scene has been
 * requested.
 */
#include "game/shell/MainMenuBtn.h"

#include "engine/core/Scene.h"
#include "game/host/Constant.h"

void MainMenuBtn::Start() { Constant::ReportState(1, "MainMenuBtn"); }

void MainMenuBtn::StartBtn() {
  engine::SceneManager::LoadScene("mainScene");
  Constant::ReportState(5, "MainMenuBtn");
}

const engine::OperationTable& MainMenuBtn::Operations() const {
  static const engine::OperationTable table{
      {"StartBtn", &MainMenuBtn::StartBtn},
  };
  return table;
}
