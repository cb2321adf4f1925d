#include "game/host/Health.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/data/PrefKeys.h"
#include "game/host/Constant.h"

namespace {
constexpr float kNoticeSeconds = 3.0f;
}

void Health::Initialize() {
  if (engine::SceneManager::GetActiveScene().name() != "health") engine::SceneManager::LoadScene("health");
}

void Health::InstallRunStart() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  static bool done = false;
  engine::SceneManager::OnSceneLoaded([](engine::Scene&) {
    if (done) return;
    done = true;
    Initialize();
  });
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
  static const engine::OperationTable table = [] {
    engine::OperationTable t;
    t.Add("DownHealth", &Health::DownHealth);
    return t;
  }();
  return table;
}
