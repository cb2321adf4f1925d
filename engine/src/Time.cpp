/*
 * Keeps one clock that Advance moves on by a frame and the getters read, with scaled and real time
 * side by side.
 */
#include "engine/Time.h"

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
float Time::timeScale() { return T().scale; }
void Time::SetTimeScale(float scale) { T().scale = scale < 0.0f ? 0.0f : scale; }
std::int64_t Time::frameCount() { return T().frames; }

void Time::Advance(float unscaledStep) {
  TimeState& t = T();
  ++t.frames;
  t.unscaledDelta = unscaledStep;
  t.delta = unscaledStep * t.scale;
  t.unscaledTime += unscaledStep;
  t.time += t.delta;
}

void Time::Reset() { T() = TimeState{}; }

}  // namespace engine
