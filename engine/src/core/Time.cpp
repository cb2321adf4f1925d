/*
 * Keeps one process-wide clock, built on first use, that AdvanceTime moves and the getters read;
 * nothing here locks. Real and game time add up side by side in double, and the float getters
 * round only on the way out.
 */
#include "engine/core/Time.h"

#include "core/TimeInternal.h"

namespace engine {
namespace {
struct TimeState {
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  float scale = 1.0f;
  std::int64_t frames = 0;
};
TimeState& T() {
  static TimeState state;
  return state;
}
}  // namespace

float Time::deltaTime() { return T().delta; }
float Time::unscaledDeltaTime() { return T().unscaledDelta; }
float Time::time() { return static_cast<float>(T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::timeAsDouble() { return T().time; }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::timeScale() { return T().scale; }
// Negative scales become 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { T().scale = scale < 0.0f ? 0.0f : scale; }
std::int64_t Time::frameCount() { return T().frames; }

namespace internal {

void AdvanceTime(double unscaledStep) {
  TimeState& t = T();
  ++t.frames;
  t.unscaledDelta = static_cast<float>(unscaledStep);
  t.delta = static_cast<float>(unscaledStep * t.scale);
  // The clocks add the step itself, not its single-precision copy, so that sixty steps of
  // 1/60 s make a second.
  t.unscaledTime += unscaledStep;
  // At scale 0.5, a step of 0.02 s adds 0.02 to unscaledTime and 0.01 here.
  t.time += unscaledStep * t.scale;
}

// The time scale goes back to 1 too.
void ResetTime() { T() = TimeState{}; }

}  // namespace internal

}  // namespace engine
