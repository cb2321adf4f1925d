#pragma once
// The play scene's countdown: it shows the time left as "m : s" once a second and, when the
// time is up, shows the game-over pop-up, stops the coin earning and its sound, and switches
// off the slime's touch input and ripple. It also holds the side the rewarded-video
// dispatcher needs: the registered timer, the game-over pop-up's video request and its
// reward hook.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/motion/Ripple.h"
#include "engine/ui/Ui.h"

class MeshDeformerInput;

class GamePlayTimmer : public engine::Component {
 public:
  // Shows the time left.
  engine::Ref<engine::Text> timmer;
  // Play time in seconds.
  int timeMaxInSeconds = 60;
  // Shown when the time is up.
  engine::Ref<engine::GameObject> gameOverPopup;
  // The slime's touch input, handed over by the kind look when the scene starts.
  engine::Ref<MeshDeformerInput> _slime1;
  // The slime's ripple surface.
  engine::Ref<engine::Ripple> _slime2;
  // The registered timer; an instance destroyed with an earlier play scene reads as none.
  static engine::Ref<GamePlayTimmer> _instance;
  // Minutes and seconds of the time shown.
  int mint = 0;
  int seconds = 0;

  // Starts the countdown from `maxtime` seconds: maxtime + 1 values are shown, maxtime down
  // to 0, one a second of game time; the time is up one second after 0 : 0.
  void TimeCountDown(int maxtime);

  // For the game-over pop-up's video button: sets the dispatcher's time-out mark and asks
  // for a video, whose reward then goes to GiveWatchReward instead of paying coins.
  void CallVideoAd();
  // The reward of a video watched after the time was up. It grants nothing.
  void GiveWatchReward();

  // True once the time is up.
  bool timeIsUp() const { return timeIsUp_; }

  void Awake() override;
  void Start() override;
  const engine::OperationTable& Operations() const override;

 private:
  engine::Task CountDown(int maxtime);
  void TimeIsUp();

  bool timeIsUp_ = false;
};
