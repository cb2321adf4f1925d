#pragma once
// Frame time. deltaTime is in seconds of game time (0 while the time scale is 0).

#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  // Seconds of game time since the start.
  static float time();
  static float unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static std::int64_t frameCount();

  // Runtime internals: advance one frame by this much real time.
  static void Advance(float unscaledStep);
  static void Reset();
};

}  // namespace engine
