/*
 * Opens the pause pop-up, closes it and leaves the scene from it. Opening finds the pop-up by its
 * place under a named holder and takes the pause button out of use; `_delay` reverses that and
 * sets the time scale back to 1. The resume, home, back and restart operations only schedule their
 * work by name through Invoke, and PauseOnBackKey asks about the same names while they are
 * pending, so a renamed operation must change in all these places.
 */
#include "game/shell/Paused_Menu.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/data/PrefKeys.h"
#include "game/diagnostics/StaticScript.h"
#include "game/host/WatchVideo.h"
#include "game/shell/ClickHandling.h"
#include "game/shell/ClickedDetactorAds.h"
#include "game/interface/ShowIfSet.h"

namespace {
constexpr const char* kPopUpHolder = "RewardedVideoCaller";
// The order of the holder's children matters: with the pop-up moved among its siblings, Paused_Fun
// would activate another object or report a missing one.
constexpr int kPopUpChild = 2;
}  // namespace

void Paused_Menu::SetPauseButtonClickable(bool clickable) {
  engine::GameObject* button = pauseBtn.Get();
  if (!button) {
    StaticScript::ReportCaught("pauseBtn is not set in the scene", "Paused_Menu");
    return;
  }
  // PauseOnBackKey reads the same enabled state, so this switches the back key's opening of the
  // pop-up on and off together with taps.
  if (auto* detector = button->GetComponent<ClickedDetactorAds>()) detector->SetEnabled(clickable);
}

void Paused_Menu::Paused_Fun() {
  // A scene without the pop-up is a set-up fault: reported, and the pause button stays live.
  engine::GameObject* holder = engine::GameObject::Find(kPopUpHolder, false);
  engine::GameObject* popup = holder ? holder->GetChild(kPopUpChild) : nullptr;
  if (!popup) {
    StaticScript::ReportCaught(holder ? "RewardedVideoCaller has no pause pop-up at child index 2"
                                      : "the scene has no active object named RewardedVideoCaller",
                               "Paused_Fun");
    return;
  }
  // Reached only once the pop-up is found; disabling the button earlier would leave it dead with
  // no pop-up to bring it back.
  SetPauseButtonClickable(false);
  popup->SetActive(true);
}

void Paused_Menu::PanelOff() { Invoke("_delay", kResumeDelay); }

// The shared end of every way out of the pop-up, run 0.2 s after the press.
void Paused_Menu::_delay() {
  WatchVideo::RestoreAfterPopUp();
  // After home, back or restart the scene load is still 0.8 s away here, so that pending call has
  // to outlast the deactivation of this object.
  gameObject().SetActive(false);
  SetPauseButtonClickable(true);
  prefs::Set(prefs::kPause, 0);
  engine::Time::SetTimeScale(1.0f);
}

// The resume comes first, so the pause flag and the time scale are already reset when the next
// scene loads; Back_Fun and Restart_Fun keep the same order.
void Paused_Menu::Home_Fun() {
  Invoke("_delay", kResumeDelay);
  Invoke("gotohome", kLoadDelay);
}
void Paused_Menu::gotohome() { engine::SceneManager::LoadScene("Scene1"); }

void Paused_Menu::Back_Fun() {
  Invoke("_delay", kResumeDelay);
  Invoke("myBackBtn", kLoadDelay);
}
void Paused_Menu::myBackBtn() {
  // Goes by build order, not by the scene visited before: from build index 3 it loads 2. It needs
  // a scene with an index above 0.
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex() - 1);
}

void Paused_Menu::Restart_Fun() {
  Invoke("_delay", kResumeDelay);
  Invoke("myrestartBtn", kLoadDelay);
}
void Paused_Menu::myrestartBtn() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex()); }

void Paused_Menu::enable_sounds() {
  engine::AudioListener::SetVolume(1.0f);
  // Each button offers the opposite of the present state, so turning the sound on hides `soundOn`
  // and shows `soundOff`.
  ShowIfSet(soundOn, false);
  ShowIfSet(soundOff, true);
  prefs::Set(prefs::kSounds, 1);
}

void Paused_Menu::Disable_sounds() {
  // A volume of 0 is also what MuteBadge tests for, so its sprite appears with this call.
  engine::AudioListener::SetVolume(0.0f);
  ShowIfSet(soundOn, true);
  ShowIfSet(soundOff, false);
  prefs::Set(prefs::kSounds, 0);
}

// Only records the choice; RateUs::Start reads the same key and stops showing its pop-up once it
// is 1.
void Paused_Menu::GoingToStore() { prefs::Set(prefs::kRateUs, 1); }

void Paused_Menu::More_Page() { Invoke("gotomorepage", kMorePageDelay); }
void Paused_Menu::gotomorepage() {}

void Paused_Menu::DisableAllButtons() { SetClickHandling(Buttons, false); }
void Paused_Menu::EnableAllButons() { SetClickHandling(Buttons, true); }

const engine::OperationTable& Paused_Menu::Operations() const {
  static const engine::OperationTable table{
      {"Paused_Fun", &Paused_Menu::Paused_Fun},
      {"PanelOff", &Paused_Menu::PanelOff},
      {"_delay", &Paused_Menu::_delay},
      {"Home_Fun", &Paused_Menu::Home_Fun},
      {"gotohome", &Paused_Menu::gotohome},
      {"Back_Fun", &Paused_Menu::Back_Fun},
      {"myBackBtn", &Paused_Menu::myBackBtn},
      {"Restart_Fun", &Paused_Menu::Restart_Fun},
      {"myrestartBtn", &Paused_Menu::myrestartBtn},
      {"enable_sounds", &Paused_Menu::enable_sounds},
      {"Disable_sounds", &Paused_Menu::Disable_sounds},
      {"GoingToStore", &Paused_Menu::GoingToStore},
      {"More_Page", &Paused_Menu::More_Page},
      {"gotomorepage", &Paused_Menu::gotomorepage},
      {"DisableAllButtons", &Paused_Menu::DisableAllButtons},
      {"EnableAllButons", &Paused_Menu::EnableAllButons},
  };
  return table;
}
