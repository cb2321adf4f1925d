#pragma once
// What a platform backend gives the loop: events, drawing, reading back the frame, sound.
// The null backend does all of it without a window; the SDL backend in a window (or
// off-screen with SDL_VIDEODRIVER=offscreen).

#include <memory>
#include <string>


namespace engine {

class AudioSource;
struct AudioClip;
class Texture2D;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::string name() const = 0;
  // Queues the platform's input events for the next snapshot. False when the player closed
  // the window.
  virtual bool PumpEvents() = 0;
  // Draws the loaded scenes into the back buffer.
  virtual void Render() = 0;
  // Copies the frame drawn last (before it was shown) into `out`. False without a renderer.
  virtual bool ReadPixels(Texture2D& out) = 0;
  virtual void Present() = 0;
  // Waits so that frames are not drawn faster than the display (or a 60 fps cap).
  virtual void PaceFrame() {}
  virtual bool hasRenderer() const = 0;
  // Makes the window fill the screen, or gives it back its own size; the screen size follows
  // at once. False where there is no window.
  virtual bool SetFullscreen(bool on) { return !on; }
  virtual bool fullscreen() const { return false; }

  // Sound.
  virtual void PlaySource(AudioSource& source) = 0;
  virtual void StopSource(AudioSource& source) = 0;
  virtual void PauseSource(AudioSource& source, bool paused) = 0;
  // Plays a clip once over whatever else plays, at `volume` (0..1) times the listener volume.
  virtual void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume) { (void)clip, (void)volume; }
  virtual void SetListenerVolume(float volume) = 0;
  virtual void SetListenerPaused(bool paused) = 0;
  // Advances playback state (isPlaying of finished clips) by real seconds.
  virtual void UpdateAudio(float unscaledDt) = 0;

  virtual void Shutdown() {}
};

// No window, no sound device: sounds play in time only. Renders nothing.
std::unique_ptr<Backend> CreateNullBackend(int width, int height);

struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title = "Gloopery";
  bool vsync = true;
  // Render off-screen only (no window shown); SDL_VIDEODRIVER=offscreen does the same.
  bool hidden = false;
  // Fill the screen from the start (the width and height are the size to go back to).
  bool fullscreen = false;
  // Off: frames follow each other without waiting for the display or a 60 fps cap
  // (benchmarks).
  bool paced = true;
  // Off: the depths of the surfaces kept in the still picture are drawn again under each
  // frame instead of copied, as where the window's depth format differs from the picture's
  // (tests take that path on a window whose depths could be copied).
  bool copyStillDepths = true;
  // Off: a renderer without multisampling (software GL) leaves outlines as they rasterize
  // instead of smoothing them with a pixel-wide blended strip along each.
  bool smoothEdges = true;
};
// A real window with OpenGL ES 3.0 and SDL audio; nullptr (with a logged reason) when no
// window can be made.
std::unique_ptr<Backend> CreateSdlBackend(const WindowOptions& options);

}  // namespace engine
