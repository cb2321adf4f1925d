#pragma once
// What the development host and the development ad kits show on the desktop, where the
// channel's app would show its own screens: a full-screen stand-in for a rewarded video
// (a few seconds, skippable), a notice panel with a close button, and a delayed quit.
// It lives on a canvas object of its own that survives scene loads.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class DevelopmentHostOverlay : public engine::Component {
 public:
  // Plays the stand-in for `seconds` of real time; onEnd(true) runs when it has played to
  // the end, onEnd(false) when the player skipped it or another video replaced it.
  static void PlayVideo(std::string title, float seconds, std::function<void(bool watched)> onEnd);
  // A notice with a title, a body and a close button.
  static void ShowPanel(std::string title, std::string body);
  // Shows `message` and quits the app after `seconds` of real time.
  static void QuitAfter(std::string message, float seconds);
  // The overlay of the loaded scenes, or nullptr when none was made yet.
  static DevelopmentHostOverlay* Current();

  // What is shown now: "video", "panel", "quit" or "" (hidden).
  const std::string& mode() const { return mode_; }
  float secondsLeft() const { return secondsLeft_; }

  // Button operations.
  void Skip();
  void Close();

  void Update() override;
  const engine::OperationTable& Operations() const override;

 private:
  static DevelopmentHostOverlay& Obtain();
  void Build();
  void EndVideo(bool watched);
  void Present(std::string mode, const std::string& title, const std::string& body, bool skippable);

  std::string mode_;
  float secondsLeft_ = 0.0f;
  std::function<void(bool)> onEnd_;
  engine::Ref<engine::GameObject> panel_;
  engine::Ref<engine::Text> title_;
  engine::Ref<engine::Text> body_;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::GameObject> skipButton_;
  engine::Ref<engine::GameObject> closeButton_;
};
