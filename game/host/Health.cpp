/*
 * Starts the run with the health notice and picks the language from the channel. InstallRunStart
 * waits for the first loaded scene and then calls Initialize, unless a hold moves that step to
 * HandOverRunStart. Once the "health" scene is up, Start shows or skips the notice and DownHealth
 * loads the title.
 */
#include "game/host/Health.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/data/PrefKeys.h"
#include "game/host/Constant.h"

namespace {
constexpr float kNoticeSeconds = 3.0f;
}

void Health::Initialize() {
  if (engine::SceneManager::GetActiveScene().name() != "health") engine::SceneManager::LoadScene("health");
}

namespace {
// Moves forward only: NotInstalled, WaitingForFirstScene, then Done, either directly or by way of
// Held.
enum class RunStart { NotInstalled, WaitingForFirstScene, Held, Done };
RunStart runStart = RunStart::NotInstalled;
}  // namespace

void Health::InstallRunStart() {
  if (runStart != RunStart::NotInstalled) return;
  runStart = RunStart::WaitingForFirstScene;
  engine::SceneManager::OnSceneLoaded([](engine::Scene&) {
    if (runStart != RunStart::WaitingForFirstScene) return;
    // Marked before Initialize, whose scene load would otherwise find the state still waiting and
    // start the notice again.
    runStart = RunStart::Done;
    Initialize();
  });
}

void Health::HoldRunStart() {
  // Works only before the first scene-loaded callback; after that the state is Done and a hold
  // changes nothing.
  if (runStart == RunStart::WaitingForFirstScene) runStart = RunStart::Held;
}

bool Health::HandOverRunStart() {
  if (runStart != RunStart::Held) return false;
  runStart = RunStart::Done;
  Initialize();
  return true;
}

void Health::Start() {
  Constant* bridge = Constant::instance.Get();
  if (!bridge) {
    // Without a bridge the channel is unknown; the run goes on as in test mode.
    engine::Log::Error("Health: no host bridge (Constant) is registered; the notice is skipped");
    if (health) health->SetActive(false);
    prefs::Set(prefs::kLang, "zh");
    if (leaveAfterNotice) DownHealth();
    return;
  }
  std::string channel = bridge->getChannel();
  // These three channels skip the notice: "xiaomi" shows it for 3 seconds, while "hwedu" goes
  // straight on.
  if (channel != "none" && channel != "overseas" && channel != "hwedu") {
    if (health) health->SetActive(true);
    if (leaveAfterNotice) Invoke("DownHealth", kNoticeSeconds);
  } else {
    if (health) health->SetActive(false);
    if (leaveAfterNotice) DownHealth();
  }
  std::string lang = bridge->getChannel() == "overseas" ? "en" : "zh";
  prefs::Set(prefs::kLang, lang);
  bridge->Language = lang;
}

void Health::DownHealth() { engine::SceneManager::LoadScene("MainMenu"); }

const engine::OperationTable& Health::Operations() const {
  static const engine::OperationTable table{
      {"DownHealth", &Health::DownHealth},
  };
  return table;
}
