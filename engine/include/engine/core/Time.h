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
  // The same clocks in double precision: what due times and waits are measured on.
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);
  static std::int64_t frameCount();
};

}  // namespace engine
