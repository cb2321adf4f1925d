/*
 * Blocks its caller and counts each frame, the one that returns false included; maxFrames <= 0
 * means no limit.
 */
#include "core/FrameLoop.h"

namespace engine::internal {

void RunFrameLoop(std::function<bool()> frame, long long maxFrames, std::function<void(long long)> finished) {
  long long frames = 0;
  while (maxFrames <= 0 || frames < maxFrames) {
    ++frames;
    if (!frame()) break;
  }
  finished(frames);
}

}  // namespace engine::internal
