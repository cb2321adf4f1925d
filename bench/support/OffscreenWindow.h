#pragma once
// The benchmarks' window: the real renderer, unpaced, off-screen unless SDL_VIDEODRIVER names
// another video driver (a window under Xvfb, for example). Opened once a process.

#include <cstdlib>
#include <string>

#include "engine/core/Backend.h"
#include "engine/core/Runtime.h"

namespace bench {

// False when no OpenGL ES 3.0 context can be made here.
inline bool OpenOffscreenWindow() {
  static const bool opened = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::WindowOptions options;
    options.hidden = std::string(getenv("SDL_VIDEODRIVER")) == "offscreen";
    options.paced = false;
    auto backend = engine::CreateSdlBackend(options);
    if (!backend) return false;
    engine::Runtime::Get().SetBackend(std::move(backend));
    return true;
  }();
  return opened;
}

}  // namespace bench
