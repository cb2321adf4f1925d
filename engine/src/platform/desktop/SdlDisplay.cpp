#include "platform/desktop/DesktopServices.h"

#include <SDL.h>

#include "engine/core/Application.h"

namespace engine::platform {
namespace {

// The window the renderer draws into, when there is one.
SDL_Window* GameWindow() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
  return SDL_GL_GetCurrentWindow();
}

int DisplayIndex() {
  SDL_Window* window = GameWindow();
  const int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
  return index < 0 ? 0 : index;
}

bool CurrentMode(SDL_DisplayMode& mode) {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetCurrentDisplayMode(DisplayIndex(), &mode) == 0;
}

// The display SDL's window is on. Headless (no window) it falls back to the screen size, a
// density of 0 and not full screen.
class SdlDisplay final : public DisplayService {
 public:
  int width() override {
    SDL_DisplayMode mode{};
    return CurrentMode(mode) ? mode.w : Screen::width();
  }
  int height() override {
    SDL_DisplayMode mode{};
    return CurrentMode(mode) ? mode.h : Screen::height();
  }
  float dpi() override {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0.0f;
    float diagonal = 0.0f;
    return SDL_GetDisplayDPI(DisplayIndex(), &diagonal, nullptr, nullptr) == 0 ? diagonal : 0.0f;
  }
  bool fullScreen() override {
    SDL_Window* window = GameWindow();
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  }
};

}  // namespace

std::shared_ptr<DisplayService> MakeSdlDisplay() { return std::make_shared<SdlDisplay>(); }

}  // namespace engine::platform
