#include "backend/sdl/SdlPlatform.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

// The current context's driver as the browser names it (null without the extension); the
// caller frees it.
EM_JS(char*, GlooperyUnmaskedRenderer, (), {
  var gl = GL.currentContext && GL.currentContext.GLctx;
  var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
  var name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "";
  if (!name) return 0;
  var size = lengthBytesUTF8(name) + 1;
  var text = _malloc(size);
  stringToUTF8(name, text, size);
  return text;
});

namespace engine::internal {

// The canvas's pixels are the screen's (devicePixelRatio), so text and edges are crisp on a
// high-density phone screen; the window's size stays in the page's CSS pixels.
Uint32 PlatformWindowFlags() { return SDL_WINDOW_ALLOW_HIGHDPI; }
bool PlatformPacesFrames() { return true; }
// SwiftShader in Chromium: the dragged play scene's drawing takes about an eighth less
// processor time with the depths drawn (bench/web_bench.py).
bool PlatformCopiesStillDepths() { return false; }

std::string PlatformRendererName(const char* reported) {
  char* named = GlooperyUnmaskedRenderer();
  std::string name = named ? named : (reported ? reported : "");
  std::free(named);
  return name;
}

}  // namespace engine::internal
