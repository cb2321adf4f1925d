#pragma once
// The pause pop-up's controller, on the pop-up object itself. Resume undoes the opening;
// home, back and restart resume at 0.2 s and load their scene at 1 s after the press.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Paused_Menu : public engine::Component {
 public:
  // The pop-up's buttons, made unclickable and clickable as a group.
  std::vector<engine::Ref<engine::GameObject>> Buttons;
  // Shown while the sound is off: the button that turns it on.
  engine::Ref<engine::GameObject> soundOn;
  // Shown while the sound is on: the button that turns it off.
  engine::Ref<engine::GameObject> soundOff;
  // The scene's pause button; it carries a click detector.
  engine::Ref<engine::GameObject> pauseBtn;

  static constexpr float kResumeDelay = 0.2f;
  static constexpr float kLoadDelay = 1.0f;
  static constexpr float kMorePageDelay = 0.5f;

  void Paused_Fun();
  void PanelOff();
  void _delay();
  void Home_Fun();
  void gotohome();
  void Back_Fun();
  void myBackBtn();
  void Restart_Fun();
  void myrestartBtn();
  void enable_sounds();
  void Disable_sounds();
  void GoingToStore();
  void More_Page();
  void gotomorepage();
  void DisableAllButtons();
  void EnableAllButons();

  const engine::OperationTable& Operations() const override;

 private:
  void SetPauseButtonClickable(bool clickable);
};
