#include "backend/sdl/SdlPlatform.h"

namespace engine::internal {

// The canvas's pixels are the screen's (devicePixelRatio), so text and edges are crisp on a
// high-density phone screen; the window's size stays in the page's CSS pixels.
Uint32 PlatformWindowFlags() { return SDL_WINDOW_ALLOW_HIGHDPI; }
bool PlatformPacesFrames() { return true; }

}  // namespace engine::internal
