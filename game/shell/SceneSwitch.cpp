#include "game/shell/SceneSwitch.h"

#include "engine/core/Scene.h"
#include "game/data/PrefKeys.h"
#include "game/host/Health.h"

namespace {
constexpr int kTitleBuildIndex = 1;
}

// Wakes before the run-start hook sees the first scene, so the notice waits for the splash.
void SceneSwitch::Awake() { Health::HoldRunStart(); }

void SceneSwitch::Start() {
  prefs::Set(prefs::kSounds, 1);
  Invoke("LoadNextScene", static_cast<float>(time));
}

void SceneSwitch::LoadNextScene() {
  if (Health::HandOverRunStart()) return;
  engine::SceneManager::LoadScene(kTitleBuildIndex);
}

const engine::OperationTable& SceneSwitch::Operations() const {
  static const engine::OperationTable table{
      {"LoadNextScene", &SceneSwitch::LoadNextScene},
  };
  return table;
}
