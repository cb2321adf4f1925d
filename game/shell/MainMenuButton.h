#pragma once
// The title menu: the rate and exit dialogs (also on the back key), the play button's
// delayed start, and the sound toggle. While a dialog is open the title's buttons are
// unclickable.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

class MainMenuButton : public engine::Component {
 public:
  // The exit confirmation.
  engine::Ref<engine::GameObject> ExistPanel;
  // The rate request.
  engine::Ref<engine::GameObject> RateUs;
  // The sound toggle: a sprite with a click detector whose message names its next action.
  engine::Ref<engine::GameObject> soundBtn;
  std::shared_ptr<engine::Sprite> soundOn;
  std::shared_ptr<engine::Sprite> soundOff;
  // The title's buttons, unclickable while a dialog is open.
  std::vector<engine::Ref<engine::GameObject>> Buttons;
  // True while the rate or exit dialog is open.
  bool DialgouOpen = false;

  // The build index the back key works at, and the one the play button leads to.
  static constexpr int kTitleBuildIndex = 1;
  static constexpr int kNextBuildIndex = 2;
  static constexpr float kPlayDelay = 1.0f;

  void RateUsShow();
  void ExitPanelShow();
  void HideAllPanel();
  void DisableAllButtons();
  void EnableAllButons();
  void GoingToStore();
  void ExitApplication();
  void playgame();
  void loadnextlevel();
  void Enable_Sound();
  void Disable_Sound();
  void PrivacyPolicy();
  void MoreGames();

  // Sets the sound toggle from "sounds".
  void Awake() override;
  // The back key.
  void Update() override;
  const engine::OperationTable& Operations() const override;

 private:
  void ShowSoundSprite(const std::shared_ptr<engine::Sprite>& sprite);
  void SetSoundMessage(const char* operation);
};
