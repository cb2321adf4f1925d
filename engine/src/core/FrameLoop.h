#pragma once
// Who calls the frames: the desktop loops in the call (core/desktop/FrameLoop.cpp); a browser
// calls each frame from its display's refresh and the call returns at once
// (core/web/FrameLoop.cpp), since a page that never returns to the browser never draws.
#include <functional>

namespace engine::internal {
// Runs `frame` until it returns false or, when `maxFrames` is above 0, that many frames ran;
// then `finished` with the number of frames run.
void RunFrameLoop(std::function<bool()> frame, long long maxFrames, std::function<void(long long)> finished);
}  // namespace engine::internal
