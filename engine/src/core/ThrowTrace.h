#pragma once
// The stack recorded at the latest throw on this thread.

namespace engine::internal {
void* const* LastThrowFrames(int& count);
}
