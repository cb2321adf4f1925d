#pragma once
// The raw stack recorded at the latest throw on this thread (core/desktop/ThrowTrace.cpp).

namespace engine::internal {
void* const* LastThrowFrames(int& count);
}
