/*
 * Each frame reads the pointer, sets the sound's volume from the drag speed, and grows the value
 * that leads to a payment. The two flags, held and moving, decide whether that value grows, waits
 * or resets.
 */
#include "game/play/GenerateCoins.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/data/Coins.h"

void GenerateCoins::Update() {
  using engine::Input;
  engine::AudioSource* sound = audio.Get();
  if (Input::GetMouseButtonDown(0)) {
    startCheck = true;
    if (sound) sound->Play();
  }
  if (Input::GetMouseButtonUp(0)) {
    startCheck = false;
    changingPosition = false;
    if (sound) sound->Stop();
  }
  // The pointer anywhere on the screen counts, not only over the slime.
  if (Input::GetAxis("Mouse X") != 0.0f || Input::GetAxis("Mouse Y") != 0.0f) {
    changingPosition = true;
  } else {
    changingPosition = false;
    if (sound) sound->Stop();
  }

  // Runs before the early returns, so a release also resets the speed and volume.
  FollowTheFinger(sound);

  if (!startCheck) {
    tempTime = 1.0f;
    return;
  }
  if (!changingPosition) return;
  // Growth compounds, so the value must start above 0. At speed 1, going from 1 to 10 takes about
  // 2.3 seconds of movement.
  tempTime = tempTime + tempTime * engine::Time::deltaTime() * speed;
  if (totalTime <= tempTime) {
    tempTime = 1.0f;
    IncreaseCoins();
  }
}

void GenerateCoins::FollowTheFinger(engine::AudioSource* sound) {
  using engine::Input;
  constexpr float kSmoothingSeconds = 0.1f;
  // The movement axes count pixels / 10.
  constexpr float kPixelsPerAxisUnit = 10.0f;
  const float dt = engine::Time::deltaTime();
  if (!startCheck) {
    dragSpeed_ = 0.0f;
  } else if (dt > 0.0f) {
    const float pixels = std::hypot(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")) * kPixelsPerAxisUnit;
    // Moves part of the way to the new speed: 900 after 0, with dt 0.02, gives 180. The cap at 1
    // stops a long frame from overshooting.
    dragSpeed_ += (pixels / dt - dragSpeed_) * std::min(1.0f, dt / kSmoothingSeconds);
  }
  if (!sound) return;
  // A full speed of 0 or less means full volume and avoids the division. Half speed gives 0.25 +
  // 0.75 * 0.5 = 0.625.
  const float fast = fullSpeed > 0.0f ? std::clamp(dragSpeed_ / fullSpeed, 0.0f, 1.0f) : 1.0f;
  sound->volume = fullVolume * (slowShare + (1.0f - slowShare) * fast);
}

void GenerateCoins::IncreaseCoins() {
  if (engine::AudioSource* sound = audio.Get(); sound && !sound->isPlaying()) sound->Play();
  const std::int32_t total = AddCoins(kPayment);
  // Each payment is in the log, so a round can be audited coin by coin.
  engine::Log::Message(fmt::format("Coins +{} for squishing, total {}", kPayment, total));
}

const engine::OperationTable& GenerateCoins::Operations() const {
  static const engine::OperationTable table{
      {"IncreaseCoins", &GenerateCoins::IncreaseCoins},
  };
  return table;
}
