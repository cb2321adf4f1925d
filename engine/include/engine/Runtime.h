#pragma once
// The frame loop. One frame:
//   time, platform events, frame-start hooks (scripts), input snapshot, main-thread posts
//   (host and ad messages), Start, interface pointer pass, pointer hooks, Update, deferred
//   calls and timed sequences, audio, render, end-of-frame sequences and screenshots,
//   present, end-of-frame hooks (preference commit), destruction, scene switch.

#include <functional>
#include <memory>
#include <string>

#include "engine/Backend.h"

namespace engine {

class Component;

class Runtime {
 public:
  static Runtime& Get();

  // Takes the backend the loop draws and plays with (the null backend by default).
  void SetBackend(std::unique_ptr<Backend> backend);
  Backend& backend();

  // 0 runs on real time; above 0 every frame advances exactly this many seconds.
  void SetFixedStep(float seconds) { fixedStep_ = seconds; }
  float fixedStep() const { return fixedStep_; }

  // Runs one frame. False once the app should stop.
  bool Step();
  // Runs until quit, or `maxFrames` frames when above 0. Returns the frames run.
  long long Run(long long maxFrames = 0);

  // Hooks by id (Remove*Hook with the id).
  int AddFrameStartHook(std::function<void()> hook);
  int AddEndOfFrameHook(std::function<void()> hook);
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

 public:
  struct Impl;  // the loop's state (engine internals)
  Impl& impl() { return *impl_; }

 private:
  Runtime();
  std::unique_ptr<Impl> impl_;
  float fixedStep_ = 0.0f;
};

// Lifecycle driving used by the scene graph (engine internals).
namespace lifecycle {
void Wake(Component& c);
void Enable(Component& c);
void Disable(Component& c);
void DestroyComponent(Component& c);
// While a batch is open (scene build, prefab), wake-ups wait for its end.
void BeginBatch();
void EndBatch();
bool InBatch();
}  // namespace lifecycle

}  // namespace engine
