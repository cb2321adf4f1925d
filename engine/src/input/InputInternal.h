#pragma once
// The frame loop's side of input.

namespace engine::internal {

// Builds this frame's snapshot from the events queued since the last one.
void BeginInputFrame();
void ResetInput();

}  // namespace engine::internal
