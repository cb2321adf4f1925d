#pragma once
// What the window backend does differently on each platform (backend/sdl/desktop/ and
// backend/sdl/web/).
#include <SDL.h>

namespace engine::internal {
// Flags added to the window's own: a browser's canvas is drawn at the screen's pixel density.
Uint32 PlatformWindowFlags();
// True where the platform calls each frame at the display's pace (a browser's refresh): the
// backend then never holds a frame back by sleeping.
bool PlatformPacesFrames();
}  // namespace engine::internal
