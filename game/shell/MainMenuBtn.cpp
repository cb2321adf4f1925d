#include "game/shell/MainMenuBtn.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/host/Constant.h"

namespace {
void Report(int state) {
  if (Constant* bridge = Constant::instance.Get())
    bridge->changeState(state);
  else
    engine::Log::Error("MainMenuBtn: no host bridge (Constant) is registered");
}
}  // namespace

void MainMenuBtn::Start() { Report(1); }

void MainMenuBtn::StartBtn() {
  engine::SceneManager::LoadScene("mainScene");
  Report(5);
}

const engine::OperationTable& MainMenuBtn::Operations() const {
  static const engine::OperationTable table{
      {"StartBtn", &MainMenuBtn::StartBtn},
  };
  return table;
}
