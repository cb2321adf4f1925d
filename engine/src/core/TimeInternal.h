#pragma once
// The frame loop's side of the clock.

namespace engine::internal {

// One frame: this much real time passes, and game time by the time scale.
void AdvanceTime(double unscaledStep);
void ResetTime();

}  // namespace engine::internal
