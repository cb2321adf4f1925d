#pragma once
// The system asking the game to stop (SIGTERM, SIGINT, SIGHUP): noted by the signal handler,
// acted on by the loop at the start of the next frame, where quitting is safe.

namespace engine::internal {

// The name of the stop signal that arrived since the last call ("SIGTERM"), or null.
const char* TakeStopSignal();

}  // namespace engine::internal
