#pragma once
// The play scene's header bar: the coin total, the way home, the screenshot share and the
// coin video.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

class GameManager : public engine::Component {
 public:
  static constexpr int kVideoReward = 100;

  // Shows the stored coin total, refreshed every frame.
  engine::Ref<engine::Text> coinsText;
  // Subject and text of a shared screenshot.
  std::string text = "Look at my slime!";
  // The header bar; hidden while the screenshot is taken.
  engine::Ref<engine::GameObject> headerPanel;

  // Click sound, then back to the main scene (state 5 after the load is asked for).
  void ClickOnHomeButton();
  // A rewarded video that pays 100 coins once watched. No click sound.
  void VideoGetCoins();
  // Click sound, then a screenshot without the header, shared through the chooser.
  void OnScreenShotClick();

  void Start() override;
  void Update() override;
  const engine::OperationTable& Operations() const override;
};
