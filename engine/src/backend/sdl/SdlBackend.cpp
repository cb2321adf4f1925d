// The window backend: an SDL2 window with an OpenGL ES 3.0 context, input from SDL events,
// the GL renderer and SDL2_mixer sound.

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "backend/sdl/GlRenderer.h"
#include "backend/sdl/SdlAudio.h"
#include "backend/sdl/SdlInput.h"
#include "backend/sdl/SdlPlatform.h"
#include "render/FrameTimes.h"
#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/input/TextInput.h"

namespace engine {
namespace {

// Sanitizer builds keep the GL driver loaded to the end: its own allocations then carry a
// module name in leak reports, where tests/lsan.supp can pass over them.
void KeepGlDriverLoadedForLeakReports() {
#if defined(__SANITIZE_ADDRESS__)
  // RTLD_NODELETE keeps a library mapped after its handles are closed, so the result is not
  // stored. A library that isn't installed just gives null.
  for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(library, RTLD_LAZY | RTLD_NODELETE);
#endif
}

// Two decimals, where std::to_string would print six: 16.6667 becomes 16.67.
std::string FormatMs(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ms);
  return text;
}

}  // namespace

namespace {

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(const WindowOptions& options) : options_(options) {}
  ~SdlBackend() override { Shutdown(); }

  bool Open() {
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    // Hidden runs (screenshots, tests) need no display at all.
    if (options_.hidden && !driverChosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifdef SDL_HINT_IME_SHOW_UI
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");  // the input method draws its own candidate list
#endif
    KeepGlDriverLoadedForLeakReports();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      Log::Error("Window: SDL could not start its video: " + std::string(SDL_GetError()));
      return false;
    }
    sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Without multisampling (software GL) the renderer draws straight into the window, so
    // the window has a depth buffer of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With a stencil the window's depth buffer has the layout of the renderer's own buffers,
    // so depths can be copied into it.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | internal::PlatformWindowFlags();
    if (options_.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options_.fullscreen && !OffScreen()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options_.fullscreen && OffScreen()) Log::Warning("Window: an off-screen window has no screen to fill");
    const int w = options_.width > 0 ? options_.width : 540;
    const int h = options_.height > 0 ? options_.height : 960;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
      Log::Error("Window: no window can be made: " + std::string(SDL_GetError()));
      return false;
    }
    fullscreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    windowedW_ = w;
    windowedH_ = h;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      Log::Error("Window: no OpenGL ES 3.0 context can be made: " + std::string(SDL_GetError()));
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    int major = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::string(version).find("OpenGL ES 3") == std::string::npos) {
      Log::Error(std::string("Window: the context is not OpenGL ES 3 (") + (version ? version : "none") + ")");
      return false;
    }
    vsync_ = options_.vsync && options_.paced && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);

    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    SystemInfo::SetGraphicsFacts(renderer ? renderer : "", vendor ? vendor : "", version, maxTexture);

    if (!renderer_.Init()) return false;
    // A software rasterizer (llvmpipe on a desktop, SwiftShader in a browser without a GPU)
    // draws without multisampling: 4x would cost it several times the frame.
    const std::string rendererName = internal::PlatformRendererName(renderer);
    const bool software = rendererName.find("llvmpipe") != std::string::npos ||
                          rendererName.find("softpipe") != std::string::npos ||
                          rendererName.find("SwiftShader") != std::string::npos;
    renderer_.SetMultisample(!software);
    renderer_.SetCopyStillDepths(options_.copyStillDepths && internal::PlatformCopiesStillDepths());
    renderer_.SetSmoothEdges(options_.smoothEdges);
    UpdateScreenSize();
    // Typed text flows only while a text field has focus (SDL starts with it on).
    SDL_StopTextInput();
    audio_.Open();
    Log::Message(std::string("Window: ") + SDL_GetCurrentVideoDriver() + ", " + version + " on " +
                 (rendererName.empty() ? "?" : rendererName) + ", " + std::to_string(drawableW_) + "x" +
                 std::to_string(drawableH_) + (software ? ", software drawing (no multisampling)" : ", 4x multisampling") +
                 (vsync_ ? ", vsync" : ", 60 fps cap") + (fullscreen_ ? ", full screen" : ""));
    lastFrame_ = SDL_GetPerformanceCounter();
    return true;
  }

  std::string name() const override { return "sdl"; }

  bool PumpEvents() override {
    bool keepRunning = true;
    SyncTextInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: keepRunning = false; break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) keepRunning = false;
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            UpdateScreenSize();
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          QueuePointer(InputEvent::Type::PointerMove, e.motion.x, e.motion.y, 0);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          const int button = ButtonFromSdl(e.button.button);
          if (button < 0) break;
          QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                       e.button.x, e.button.y, button);
          break;
        }
        case SDL_MOUSEWHEEL: {
          if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) break;
          InputEvent ev;
          ev.type = InputEvent::Type::Wheel;
          ev.wheel = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
          Input::Queue(ev);
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: fingers_.Queue(e.tfinger, e.type, drawableW_, drawableH_); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          if (e.key.repeat) break;
          const Key key = KeyFromSdl(e.key.keysym.sym);
          if (key == Key::None) break;
          InputEvent ev;
          ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
          ev.key = key;
          Input::Queue(ev);
          break;
        }
        case SDL_TEXTINPUT: TextInput::QueueText(e.text.text); break;
        case SDL_TEXTEDITING: TextInput::SetComposition(e.edit.text); break;
        default: break;
      }
    }
    return keepRunning;
  }

  void Render() override {
    if (!context_) return;
    renderer_.RenderFrame(drawableW_, drawableH_);
  }

  bool ReadPixels(Texture2D& out) override { return context_ && renderer_.ReadPixels(out); }

  void Present() override {
    if (!context_) return;
    renderer_.BlitToDefault();
    SDL_GL_SwapWindow(window_);
  }

  void PaceFrame() override {
    // Without a working swap interval (off-screen, or a driver that ignores it) frames are
    // held to 60 a second by sleeping, never by spinning.
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 target = options_.paced && !internal::PlatformPacesFrames() ? freq / 60 : 0;
    Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 elapsed = now - lastFrame_;
    // The first frames compile shaders and upload pictures: not what a player sees for long.
    if (++pacedFrames_ > kFramesBeforeTiming) frameWork_.Add(static_cast<double>(elapsed) * 1000.0 / freq);
    if (elapsed < target) {
      const Uint32 ms = static_cast<Uint32>((target - elapsed) * 1000 / freq);
      if (ms > 0) SDL_Delay(ms);
      now = SDL_GetPerformanceCounter();
    }
    lastFrame_ = now;
  }

  bool hasRenderer() const override { return context_ != nullptr; }

  bool SetFullscreen(bool on) override {
    // An off-screen window has no screen to fill: its surface keeps the size it was made with.
    if (!window_ || OffScreen()) return !on;
    if (on) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Log::Warning(std::string("Window: ") + (on ? "the full screen" : "the window's own size") +
                   " could not be had: " + SDL_GetError());
      return false;
    }
    fullscreen_ = on;
    // Without a window manager (or with one that forgets) the window would keep the screen's
    // size: it is given its own back.
    if (!on && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    // The layout follows in this frame already; the window's size events say it again.
    UpdateScreenSize();
    return true;
  }
  bool fullscreen() const override { return fullscreen_; }

  void PlaySource(AudioSource& source) override { audio_.Play(source); }
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume) override {
    audio_.PlayOneShot(std::move(clip), volume);
  }
  void StopSource(AudioSource& source) override { audio_.Stop(source); }
  void PauseSource(AudioSource& source, bool paused) override { audio_.Pause(source, paused); }
  void SetListenerVolume(float volume) override { audio_.SetListenerVolume(volume); }
  void SetListenerPaused(bool paused) override { audio_.SetListenerPaused(paused); }
  void UpdateAudio(float unscaledDt) override { audio_.Update(unscaledDt); }

  void Shutdown() override {
    if (frameWork_.count() > 0)
      Log::Message("Window: frame work over " + std::to_string(frameWork_.count()) + " frames: median " +
                   FormatMs(frameWork_.Percentile(0.5)) + " ms, 95th percentile " +
                   FormatMs(frameWork_.Percentile(0.95)) + " ms (the 60 fps cap's sleep left out)");
    // Emptied so that a second Shutdown, such as the destructor's, doesn't log the summary again.
    frameWork_ = FrameTimes{};
    // Before SDL_Quit, as the sound still uses SDL. The audio member's own destructor then finds
    // nothing left to close.
    audio_.Close();
    if (context_) {
      // GL deletes objects in the current context, so the renderer's can go only while this one is
      // current and not yet deleted.
      SDL_GL_MakeCurrent(window_, context_);
      renderer_.Release();
      SDL_GL_DeleteContext(context_);
      context_ = nullptr;
    }
    if (TTF_WasInit()) TTF_Quit();
    if (window_) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
    if (sdlStarted_) {
      SDL_Quit();
      sdlStarted_ = false;
    }
  }

 private:
  static bool OffScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "offscreen";
  }

  void UpdateScreenSize() {
    // Window size is in the units of mouse events, drawable size in real pixels; on high-density
    // displays they differ. If SDL gives no drawable size, the window's is used for both.
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) {
      drawableW_ = windowW_;
      drawableH_ = windowH_;
    }
    Screen::SetSize(drawableW_, drawableH_);
  }

  // Window coordinates (top-left origin, window units) to frame pixels with the origin at
  // the bottom-left.
  glm::vec2 ToScreen(float x, float y) const {
    const float sx = windowW_ > 0 ? static_cast<float>(drawableW_) / windowW_ : 1.0f;
    const float sy = windowH_ > 0 ? static_cast<float>(drawableH_) / windowH_ : 1.0f;
    // With a 540x960 window and a 1080x1920 drawable, a mouse at (100, 200) becomes (200, 1520).
    return {x * sx, static_cast<float>(drawableH_) - y * sy};
  }

  // The platform's text input (and its input method or on-screen keyboard) is on while a text
  // field has focus; the candidate list sits under the field.
  void SyncTextInput() {
    const bool wanted = TextInput::active();
    // SDL is told only when the wish changes, so a focused field doesn't restart its input method
    // on each pump.
    if (wanted != textInputOn_) {
      if (wanted) {
        SDL_StartTextInput();
      } else {
        SDL_StopTextInput();
      }
      textInputOn_ = wanted;
    }
    if (!wanted) return;
    const glm::vec4 r = TextInput::caretRect();
    const float sx = drawableW_ > 0 ? static_cast<float>(windowW_) / drawableW_ : 1.0f;
    const float sy = drawableH_ > 0 ? static_cast<float>(windowH_) / drawableH_ : 1.0f;
    // The reverse of ToScreen. The caret's origin is its bottom edge while SDL wants the top one,
    // so the height is taken off as well. With those same sizes, a caret at (200, 1000) measuring
    // 4 by 40 becomes (100, 440), 2 by 20.
    SDL_Rect rect{static_cast<int>(r.x * sx), static_cast<int>((drawableH_ - r.y - r.w) * sy),
                  static_cast<int>(r.z * sx), static_cast<int>(r.w * sy)};
    // An unmoved caret is not sent again.
    if (rect.x == textRect_.x && rect.y == textRect_.y && rect.w == textRect_.w && rect.h == textRect_.h) return;
    textRect_ = rect;
    SDL_SetTextInputRect(&rect);
  }

  void QueuePointer(InputEvent::Type type, int x, int y, int button) {
    InputEvent ev;
    ev.type = type;
    ev.position = ToScreen(static_cast<float>(x), static_cast<float>(y));
    ev.button = button;
    Input::Queue(ev);
  }

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlStarted_ = false;
  bool vsync_ = false;
  bool fullscreen_ = false;
  int windowedW_ = 0, windowedH_ = 0;  // the size to go back to from the full screen
  int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
  Uint64 lastFrame_ = 0;
  static constexpr int kFramesBeforeTiming = 10;
  int pacedFrames_ = 0;
  FrameTimes frameWork_;
  SdlFingers fingers_;
  bool textInputOn_ = false;
  // The last rectangle given to SDL, in window units.
  SDL_Rect textRect_{0, 0, 0, 0};
  GlRenderer renderer_;
  SdlAudio audio_;
};

}  // namespace

// Gives a backend that is ready to draw, or null when any step of Open failed, with whatever had
// been started taken down first. A missing sound device is not such a failure.
std::unique_ptr<Backend> CreateSdlBackend(const WindowOptions& options) {
  auto backend = std::make_unique<SdlBackend>(options);
  if (!backend->Open()) {
    backend->Shutdown();
    return nullptr;
  }
  return backend;
}

}  // namespace engine
