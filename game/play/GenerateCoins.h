#pragma once
// Pays coins while the player keeps dragging: a growth value, fed by the time the pointer
// moves while held, multiplies by (1 + dt * speed) each moving frame; when it reaches the
// threshold 5 coins are paid and it starts again from 1. Holding still keeps the value; a
// release resets it. The earning sound plays while the pointer moves, louder the faster it
// moves, so it follows the finger.

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GenerateCoins : public engine::Component {
 public:
  static constexpr int kPayment = 5;

  // True from a press of the primary pointer to its release.
  bool startCheck = false;
  // True in a frame in which the pointer moved; cleared on release.
  bool changingPosition = false;
  // The earning sound.
  engine::Ref<engine::AudioSource> audio;
  // Threshold of the growth value at which coins are paid.
  float totalTime = 10.0f;
  // Growth rate of the growth value, per second of moving drag.
  float speed = 1.0f;
  // The growth value: 1 at rest and after every payment.
  float tempTime = 1.0f;

  // The earning sound's volume at a fast drag, and the share of it that a slow drag keeps.
  float fullVolume = 1.0f;
  float slowShare = 0.25f;
  // Drag speed (pixels per second) from which the sound is at its full volume.
  float fullSpeed = 1800.0f;
  // The pointer's drag speed, smoothed over about a tenth of a second; 0 when released.
  float dragSpeed() const { return dragSpeed_; }

  // One payment of 5 coins (the earning sound starts again if it had stopped).
  void IncreaseCoins();

  void Update() override;
  const engine::OperationTable& Operations() const override;

 private:
  void FollowTheFinger(engine::AudioSource* sound);

  float dragSpeed_ = 0.0f;
};
