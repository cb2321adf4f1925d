#pragma once
// The rewarded-video controller: offers a video button and opens the pause pop-up, moving
// the main camera to it. Keeps, for the whole run, the camera position and the canvas name
// that closing a pop-up restores. Its object survives scene loads.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class WatchVideo : public engine::Component {
 public:
  // Developer switch: erase the whole preference store when the object starts.
  bool deleteAllPrefs = false;
  // Where the main camera goes while the pause pop-up is open.
  glm::vec3 positionOfPanel{0.0f};
  // The scene's canvas object; "none" when the scene names none.
  std::string canvasName = "none";

  // Main-camera position saved when the pause pop-up opened.
  static glm::vec3 initialCamerPosition;
  // canvasName of the controller that started last.
  static std::string nameOfCanvas;

  // The main camera goes back to the position saved when the pop-up opened. A position is
  // used once, and only in the scene that saved it: with nothing saved the camera stays
  // where it is.
  static void RestoreSavedCamera();
  // Closing a pop-up: the saved camera position as above, then the saved canvas's children
  // are shown.
  static void RestoreAfterPopUp();

  void ShowRewardedAd();
  void Paused_Fun();

  void Start() override;
  const engine::OperationTable& Operations() const override;
};
