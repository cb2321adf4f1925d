#pragma once
// The back key (Escape on the desktop) in a scene with the pause pop-up: it opens the pop-up as
// a tap on the pause button does, and closes it again as its resume button does. It does
// nothing while the pause button takes no taps and the pop-up is closed, nor while a resume or
// a scene change it asked for is on its way, nor under the development host's video or notice. An open dialog (the share chooser, the gallery
// picker) takes the key first and closes itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Paused_Menu;

class PauseOnBackKey : public engine::Component {
 public:
  // The pop-up's controller (on the pop-up object).
  engine::Ref<Paused_Menu> menu;
  // The scene's pause button, with its click detector.
  engine::Ref<engine::GameObject> pauseBtn;

  void Update() override;
};
