#pragma once
// The frame loop. One frame runs these phases in order:
//    1. clock            time advances (the fixed step, or real time capped at 1/3 s)
//    2. platform events  the window's events; closing it, or a stop signal (Application::
//                       QuitOnStopSignals), asks to quit
//    3. frame-start hooks  (input scripts)
//    4. input snapshot   then an open dialog takes the back key (Escape) and F11 switches the
//                        full screen, before the game sees either
//    5. main-thread posts  (host and ad messages)
//    6. Start            of every component that has not started
//    7. interface pointer  buttons, scrolling
//    8. pointer hooks    press, drag, release on the collider under the primary pointer
//    9. Update
//   10. tweens           interface and object motion
//   11. scheduler        deferred calls, then timed sequences waiting for seconds or a frame
//   12. audio            toasts and sounds advance
//   13. render
//   14. end of frame     sequences waiting for the end of the frame, then screenshots
//   15. present
//   16. end-of-frame hooks  (preference commit), then the storage sync where the platform
//       keeps written files in memory until synced
//   17. destruction      everything destroyed during the frame
//   18. scene switch     a scene asked for during the frame replaces the active one
//   19. frame-done hooks  (an input script whose input the browser delivers)

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Backend.h"

namespace engine {

class Runtime {
 public:
  static Runtime& Get();

  // Takes the backend the loop draws and plays with (the null backend by default).
  void SetBackend(std::unique_ptr<Backend> backend);
  Backend& backend();

  // 0 runs on real time; above 0 every frame advances exactly this many seconds.
  void SetFixedStep(double seconds);
  double fixedStep() const;

  // Runs one frame. False once the app should stop.
  bool Step();
  // Runs until quit, or `maxFrames` frames when above 0. Returns the frames run.
  long long Run(long long maxFrames = 0);
  // The same loop as the platform runs it, then `finished` with the frames run: on the desktop
  // inside this call; in a browser each frame is called by the page's display refresh and this
  // call returns at once (the app's entry returns, the game goes on).
  void RunThen(long long maxFrames, std::function<void(long long frames)> finished);

  // Hooks by id (Remove*Hook with the id).
  int AddFrameStartHook(std::function<void()> hook);
  int AddEndOfFrameHook(std::function<void()> hook);
  // After the whole frame, its scene switch included: the state the next frame starts from.
  int AddFrameDoneHook(std::function<void()> hook);
  int AddQuitHook(std::function<void()> hook);
  void RemoveHook(int id);

  // Runs `task` on the main thread at the start of the next frame; safe from any thread.
  void PostToMainThread(std::function<void()> task);

  // Writes the current frame as PNG after it is drawn this frame. Logs when impossible.
  void RequestScreenshot(std::string path);

  // Ends the run: quit hooks (preference flush), scenes destroyed, backend shut down.
  void Shutdown();
  // Back to a fresh state (tests): scenes, time, input, log subscribers kept.
  void ResetForTests();

  // Runs fn, catching every exception into an exception log entry naming `where`.
  static void Guard(const char* where, const std::function<void()>& fn);

 private:
  struct Impl;
  Runtime();
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
