#pragma once
// What the window backend does differently on each platform (backend/sdl/desktop/ and
// backend/sdl/web/).
#include <SDL.h>

#include <string>

namespace engine::internal {
// Flags added to the window's own: a browser's canvas is drawn at the screen's pixel density.
Uint32 PlatformWindowFlags();
// True where the platform calls each frame at the display's pace (a browser's refresh): the
// backend then never holds a frame back by sleeping.
bool PlatformPacesFrames();
// The graphics driver's name behind the context whose GL_RENDERER is `reported`: a browser
// reports only "WebKit WebGL" there and names the driver (a GPU, or its software rasterizer)
// through its renderer-info extension.
std::string PlatformRendererName(const char* reported);
// Whether the still picture's depths are copied into the frame (else drawn again where
// something moves): a browser copies depths with a draw of its own, which costs its software
// rasterizer more than drawing them.
bool PlatformCopiesStillDepths();
}  // namespace engine::internal
