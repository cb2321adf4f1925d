/*
 * Runs the title's dialogs, its sound switch and the start of play. RateUsShow, ExitPanelShow and
 * HideAllPanel each set DialgouOpen, the buttons' click state and both panels together, and Update
 * reads DialgouOpen to tell whether the back key has a dialog to close. The sound button carries
 * the name of its next operation as its detector's message, and Enable_Sound and Disable_Sound
 * each put the other's name there.
 */
#include "game/shell/MainMenuButton.h"

#include "engine/core/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderers.h"
#include "engine/core/Scene.h"
#include "game/data/PrefKeys.h"
#include "game/shell/ClickHandling.h"
#include "game/shell/ClickedDetactorAds.h"
#include "game/interface/ShowIfSet.h"

void MainMenuButton::Awake() {
  // A stored value other than 0 or 1 leaves the picture, the volume and the message as they were.
  const int sounds = prefs::Get(prefs::kSounds);
  if (sounds == 0) {
    ShowSoundSprite(soundOff);
    engine::AudioListener::SetVolume(0.0f);
    // The message names the opposite action and has to match a name in the table of Operations, as
    // the detector sends it as text.
    SetSoundMessage("Enable_Sound");
  } else if (sounds == 1) {
    SetSoundMessage("Disable_Sound");
    ShowSoundSprite(soundOn);
    engine::AudioListener::SetVolume(1.0f);
  }
}

void MainMenuButton::Update() {
  if (!engine::Input::GetKeyUp(engine::Key::Escape)) return;
  // An open dialog skips the scene check, so the back key can close it whatever the active scene
  // is.
  if (!DialgouOpen) {
    if (engine::SceneManager::GetActiveScene().buildIndex() != kTitleBuildIndex) return;
    // Back presses alternate through this stored value: at 0 a press stores 1, opens a dialog and
    // stops here; the next press finds the dialog open, stores 0 and hides both panels.
    if (prefs::Get(prefs::kEscBtn) == 0) {
      prefs::Set(prefs::kEscBtn, 1);
      // The rate request comes up only while "kRateUs" is 0; afterwards the exit confirmation
      // takes its place.
      if (prefs::Get(prefs::kRateUs) != 0)
        ExitPanelShow();
      else
        RateUsShow();
      return;
    }
  }
  prefs::Set(prefs::kEscBtn, 0);
  HideAllPanel();
}

// Each opening method also hides the other panel, so the two dialogs do not overlap.
void MainMenuButton::RateUsShow() {
  DialgouOpen = true;
  DisableAllButtons();
  ShowIfSet(ExistPanel, false);
  ShowIfSet(RateUs, true);
}

void MainMenuButton::ExitPanelShow() {
  DialgouOpen = true;
  DisableAllButtons();
  ShowIfSet(ExistPanel, true);
  ShowIfSet(RateUs, false);
}

void MainMenuButton::HideAllPanel() {
  DialgouOpen = false;
  EnableAllButons();
  ShowIfSet(ExistPanel, false);
  ShowIfSet(RateUs, false);
}

void MainMenuButton::DisableAllButtons() { SetClickHandling(Buttons, false); }
void MainMenuButton::EnableAllButons() { SetClickHandling(Buttons, true); }

// Only stores the mark that makes the back key offer the exit confirmation instead of the rate
// request.
void MainMenuButton::GoingToStore() { prefs::Set(prefs::kRateUs, 1); }

void MainMenuButton::ExitApplication() { engine::Application::Quit(); }

void MainMenuButton::playgame() {
  // Locked before the wait, so the listed buttons take no further taps during the second until the
  // scene loads.
  DisableAllButtons();
  Invoke("loadnextlevel", kPlayDelay);
}

void MainMenuButton::loadnextlevel() { engine::SceneManager::LoadScene(kNextBuildIndex); }

void MainMenuButton::Enable_Sound() {
  ShowSoundSprite(soundOn);
  engine::AudioListener::SetVolume(1.0f);
  SetSoundMessage("Disable_Sound");
  // Stored so that Awake sets up the same state the next time.
  prefs::Set(prefs::kSounds, 1);
}

void MainMenuButton::Disable_Sound() {
  ShowSoundSprite(soundOff);
  engine::AudioListener::SetVolume(0.0f);
  SetSoundMessage("Enable_Sound");
  prefs::Set(prefs::kSounds, 0);
}

void MainMenuButton::PrivacyPolicy() {}
void MainMenuButton::MoreGames() {}

void MainMenuButton::ShowSoundSprite(const std::shared_ptr<engine::Sprite>& sprite) {
  if (engine::GameObject* button = soundBtn.Get())
    if (auto* renderer = button->GetComponent<engine::SpriteRenderer>()) renderer->sprite = sprite;
}

void MainMenuButton::SetSoundMessage(const char* operation) {
  if (engine::GameObject* button = soundBtn.Get())
    if (auto* detector = button->GetComponent<ClickedDetactorAds>()) detector->SendMessageToTraget = operation;
}

const engine::OperationTable& MainMenuButton::Operations() const {
  static const engine::OperationTable table{
      {"RateUsShow", &MainMenuButton::RateUsShow},
      {"ExitPanelShow", &MainMenuButton::ExitPanelShow},
      {"HideAllPanel", &MainMenuButton::HideAllPanel},
      {"DisableAllButtons", &MainMenuButton::DisableAllButtons},
      {"EnableAllButons", &MainMenuButton::EnableAllButons},
      {"GoingToStore", &MainMenuButton::GoingToStore},
      {"ExitApplication", &MainMenuButton::ExitApplication},
      {"playgame", &MainMenuButton::playgame},
      {"loadnextlevel", &MainMenuButton::loadnextlevel},
      {"Enable_Sound", &MainMenuButton::Enable_Sound},
      {"Disable_Sound", &MainMenuButton::Disable_Sound},
      {"PrivacyPolicy", &MainMenuButton::PrivacyPolicy},
      {"MoreGames", &MainMenuButton::MoreGames},
  };
  return table;
}
