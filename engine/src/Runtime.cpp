#include "engine/core/Runtime.h"

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "input/InputInternal.h"
#include "core/FrameLoop.h"
#include "core/FrameSplit.h"
#include "core/Lifecycle.h"
#include "ui/RectMemo.h"
#include "core/SceneIndex.h"
#include "core/SceneInternal.h"
#include "core/Scheduler.h"
#include "core/StopSignals.h"
#include "core/TimeInternal.h"
#include "core/AppInternal.h"
#include "platform/InGameDialog.h"
#include "platform/PlatformSet.h"
#include "motion/TweenRunner.h"
#include "engine/core/Application.h"
#include "engine/platform/Platform.h"
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Physics.h"
#include "engine/render/Renderers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

enum class HookKind { FrameStart, EndOfFrame, FrameDone, Quit };
enum class PointerPhase { Down, Drag, Up };

struct Hook {
  int id;
  HookKind kind;
  // Shared, so that a frame can hold on to the hooks it runs without copying them.
  std::shared_ptr<const std::function<void()>> run;
};

// A long stall (a debugger, a dragged window) must not jump the game ahead.
constexpr double kLongestStep = 1.0 / 3.0;

void LogCaught(const char* where) {
  std::string trace = LastThrowStackTrace();
  trace += "  (caught by the frame loop in ";
  trace += where;
  trace += ")\n";
  Log::Exception(DescribeCurrentException(), std::move(trace));
}

// Runtime::Guard for the hooks the loop calls on every component each frame, without
// wrapping each call in a std::function.
template <class Hook>
void Guarded(const char* where, Hook&& hook) {
  try {
    hook();
  } catch (...) {
    LogCaught(where);
  }
}

void CollectComponents(GameObject& object, std::vector<Component*>& out) {
  if (!object.activeSelf()) return;
  for (const auto& c : object.components())
    if (c->IsAlive()) out.push_back(c.get());
  for (const auto& child : object.children()) CollectComponents(*child, out);
}

void SendPointer(GameObject& object, PointerPhase phase) {
  // The components the object has now: one a hook adds waits for the next press. Nothing
  // leaves the list before the end of the frame.
  const std::size_t count = object.components().size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = object.components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    switch (phase) {
      case PointerPhase::Down: Guarded("OnPointerDown", [c] { c->OnPointerDown(); }); break;
      case PointerPhase::Drag: Guarded("OnPointerDrag", [c] { c->OnPointerDrag(); }); break;
      case PointerPhase::Up: Guarded("OnPointerUp", [c] { c->OnPointerUp(); }); break;
    }
  }
}

}  // namespace

struct Runtime::Impl {
  std::unique_ptr<Backend> backend = CreateNullBackend(540, 960);
  double fixedStep = 0.0;

  std::vector<Hook> hooks;
  std::vector<std::shared_ptr<const std::function<void()>>> hooksToRun;  // kept to spare an allocation
  int nextHookId = 1;

  std::mutex postedMutex;
  std::vector<std::function<void()>> posted;
  std::vector<std::function<void()>> postedNow;

  std::vector<std::string> screenshots;
  // This frame's components, as a walk of the scenes before Start finds them; walked again
  // only in a frame whose scenes changed since (SceneIndex).
  std::vector<Component*> frameComponents;
  std::uint64_t frameComponentsVersion = 0;
  Ref<GameObject> pointerPressed;

  std::chrono::steady_clock::time_point lastFrame{};
  bool firstFrame = true;
  bool shutDown = false;

  int AddHook(HookKind kind, std::function<void()> run) {
    const int id = nextHookId++;
    hooks.push_back({id, kind, std::make_shared<const std::function<void()>>(std::move(run))});
    return id;
  }

  void RunHooks(HookKind kind) {
    // The hooks of this moment: a hook may add or remove hooks, itself included. Taken out
    // of the member while they run, in case one of them ends the run and runs quit hooks.
    auto run = std::exchange(hooksToRun, {});
    for (const Hook& hook : hooks)
      if (hook.kind == kind) run.push_back(hook.run);
    for (const auto& fn : run) Runtime::Guard("hook", *fn);
    run.clear();
    if (run.capacity() > hooksToRun.capacity()) hooksToRun = std::move(run);
  }

  // ---- the phases of a frame, in order

  void AdvanceClock() {
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    double step = fixedStep;
    if (step <= 0.0) {
      step = firstFrame ? 1.0 / 60.0 : std::chrono::duration<double>(now - lastFrame).count();
      if (step > kLongestStep) step = kLongestStep;
    }
    lastFrame = now;
    firstFrame = false;
    internal::AdvanceTime(step);
  }

  void PumpPlatformEvents() {
    if (!backend->PumpEvents()) Application::Quit();
    if (const char* signal = internal::TakeStopSignal()) {
      Log::Message(std::string("Runtime: quitting: asked to stop by ") + signal);
      Application::Quit();
    }
  }

  void RunMainThreadPosts() {
    {
      std::lock_guard lock(postedMutex);
      postedNow.swap(posted);
    }
    for (auto& task : postedNow) Guard("message", task);
    postedNow.clear();
  }

  void StartNewComponents() {
    if (frameComponentsVersion != internal::SceneIndex::version()) {
      frameComponents.clear();
      for (Scene* scene : SceneManager::loadedScenes())
        for (const auto& root : scene->roots()) CollectComponents(*root, frameComponents);
      frameComponentsVersion = internal::SceneIndex::version();
    }
    // Index loop over the list as it was: what Start creates waits for the next frame.
    for (std::size_t i = 0; i < frameComponents.size(); ++i) {
      Component* c = frameComponents[i];
      if (!internal::Lifecycle::HasStarted(*c) && c->isActiveAndEnabled()) {
        internal::Lifecycle::MarkStarted(*c);
        Guarded("Start", [c] { c->Start(); });
      }
    }
  }

  void RunPointerHooks() {
    if (Input::GetMouseButtonDown(0)) {
      pointerPressed = nullptr;
      Camera* camera = Camera::main();
      if (!camera) return;
      // Presses find 3D and 2D colliders alike: the nearest of either.
      const Camera::Ray ray = camera->ScreenPointToRay(Input::mousePosition());
      auto hit = Physics::Raycast(ray);
      if (auto flat = Physics2D::GetRayIntersection(ray); flat && (!hit || flat->distance < hit->distance)) hit = flat;
      if (hit) {
        pointerPressed = hit->gameObject();
        SendPointer(*hit->gameObject(), PointerPhase::Down);
      }
    } else if (Input::GetMouseButtonUp(0)) {
      if (GameObject* pressed = pointerPressed.Get()) SendPointer(*pressed, PointerPhase::Up);
      pointerPressed = nullptr;
    } else if (Input::GetMouseButton(0)) {
      if (GameObject* pressed = pointerPressed.Get()) SendPointer(*pressed, PointerPhase::Drag);
    }
  }

  void RunUpdates() {
    for (std::size_t i = 0; i < frameComponents.size(); ++i) {
      Component* c = frameComponents[i];
      if (internal::Lifecycle::HasStarted(*c) && c->isActiveAndEnabled()) Guarded("Update", [c] { c->Update(); });
    }
  }

  // Tweens after the frame steps: they see where this frame's code put things.
  void RunTweens() { TweenRunner::Step(); }

  void RunScheduler() {
    internal::Scheduler::RunDueInvokes();
    internal::Scheduler::ResumeWaiting();
  }

  void AdvanceAudio() {
    Toast::Advance(Time::unscaledDeltaTime());
    backend->UpdateAudio(Time::unscaledDeltaTime());
  }

  void Render() {
    // Drawing runs no game code: each interface rectangle is worked out once for the frame.
    internal::RectMemoScope rectangles;
    backend->Render();
  }

  void RunEndOfFrame() {
    // Sequences that wait for the end of the frame see the drawn picture.
    internal::Scheduler::ResumeEndOfFrame();
    for (const std::string& path : screenshots) WriteScreenshot(path);
    screenshots.clear();
  }

  void WriteScreenshot(const std::string& path) {
    Texture2D picture;
    if (!backend->ReadPixels(picture)) {
      Log::Warning("Screenshot: " + path + " not written: this run has no renderer (use the window or offscreen mode)");
    } else if (!picture.SavePng(path)) {
      Log::Warning("Screenshot: " + path + " could not be written");
    } else {
      Log::Message("Screenshot: written to " + path);
    }
  }

  void Present() { backend->Present(); }
  void PaceFrame() { backend->PaceFrame(); }

  void RunEndOfFrameHooks() { RunHooks(HookKind::EndOfFrame); }

  // After the preference commit: where the platform keeps written files in memory until they
  // are synced, a frame that wrote syncs once.
  static void SyncStorage(bool always) {
    if (!internal::TakeStorageWritten() && !always) return;
    const auto folders = platform::Services().folders;
    if (folders->syncAfterWrite()) folders->Sync();
  }

  // The desktop's own keys, before the game sees them: F11 fills the screen or leaves it.
  static void RunWindowKeys() {
    if (!Input::GetKeyDown(Key::F11)) return;
    internal::TakeKeyPress(Key::F11);
    Screen::SetFullScreen(!Screen::fullScreen());
  }

  void DestroyQueued() {
    internal::Scheduler::ReapFinished();
    internal::Lifecycle::DestroyQueued();
  }

  void SwitchScene() { internal::ApplyPendingSceneLoad(); }
};

Runtime& Runtime::Get() {
  // Never destroyed: objects destroyed during exit may still reach the backend.
  static Runtime* runtime = new Runtime();
  return *runtime;
}

Runtime::Runtime() : impl_(std::make_unique<Impl>()) {
  Log::MarkMainThread();
  // The null platform until the app installs its own (the app's set stays if it came first).
  platform::Services();
}

void Runtime::SetBackend(std::unique_ptr<Backend> backend) {
  if (impl_->backend) impl_->backend->Shutdown();
  impl_->backend = std::move(backend);
}

Backend& Runtime::backend() { return *impl_->backend; }

void Runtime::SetFixedStep(double seconds) { impl_->fixedStep = seconds; }
double Runtime::fixedStep() const { return impl_->fixedStep; }

void Runtime::Guard(const char* where, const std::function<void()>& fn) { Guarded(where, fn); }

int Runtime::AddFrameStartHook(std::function<void()> hook) { return impl_->AddHook(HookKind::FrameStart, std::move(hook)); }
int Runtime::AddEndOfFrameHook(std::function<void()> hook) { return impl_->AddHook(HookKind::EndOfFrame, std::move(hook)); }
int Runtime::AddFrameDoneHook(std::function<void()> hook) { return impl_->AddHook(HookKind::FrameDone, std::move(hook)); }
int Runtime::AddQuitHook(std::function<void()> hook) { return impl_->AddHook(HookKind::Quit, std::move(hook)); }
void Runtime::RemoveHook(int id) {
  std::erase_if(impl_->hooks, [id](const Hook& h) { return h.id == id; });
}

void Runtime::PostToMainThread(std::function<void()> task) {
  std::lock_guard lock(impl_->postedMutex);
  impl_->posted.push_back(std::move(task));
}

void Runtime::RequestScreenshot(std::string path) { impl_->screenshots.push_back(std::move(path)); }

bool Runtime::Step() {
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  const Clock::time_point started = Clock::now();
  Impl& frame = *impl_;
  frame.AdvanceClock();
  frame.PumpPlatformEvents();
  frame.RunHooks(HookKind::FrameStart);
  internal::BeginInputFrame();
  internal::DialogsTakeBackKey();
  frame.RunWindowKeys();
  frame.RunMainThreadPosts();
  frame.StartNewComponents();
  UiSystem::ProcessPointer();
  frame.RunPointerHooks();
  frame.RunUpdates();
  frame.RunTweens();
  frame.RunScheduler();
  frame.AdvanceAudio();
  internal::TakeRendererWork();
  const Clock::time_point drawing = Clock::now();
  frame.Render();
  Clock::duration draw = Clock::now() - drawing;
  frame.RunEndOfFrame();
  const Clock::time_point presenting = Clock::now();
  frame.Present();
  draw += Clock::now() - presenting;
  const Clock::time_point pacing = Clock::now();
  frame.PaceFrame();
  const Clock::duration paced = Clock::now() - pacing;
  frame.RunEndOfFrameHooks();
  frame.SyncStorage(false);
  frame.DestroyQueued();
  frame.SwitchScene();
  // The renderer's own processor work (the draw list and the like) counts as the step.
  // The pacing's sleep is neither.
  const double work = internal::TakeRendererWork();
  internal::LastFrameSplit() = {ms(Clock::now() - started - draw - paced) + work, ms(draw) - work};
  frame.RunHooks(HookKind::FrameDone);
  return !Application::quitRequested();
}

long long Runtime::Run(long long maxFrames) {
  long long frames = 0;
  while (maxFrames <= 0 || frames < maxFrames) {
    ++frames;
    if (!Step()) break;
  }
  return frames;
}

void Runtime::RunThen(long long maxFrames, std::function<void(long long frames)> finished) {
  internal::RunFrameLoop([this] { return Step(); }, maxFrames, std::move(finished));
}

void Runtime::Shutdown() {
  if (impl_->shutDown) return;
  impl_->shutDown = true;
  impl_->RunHooks(HookKind::Quit);
  Impl::SyncStorage(true);
  internal::UnloadScenes();
  internal::Scheduler::Clear();
  TweenRunner::Reset();
  if (impl_->backend) impl_->backend->Shutdown();
}

void Runtime::ResetForTests() {
  SceneManager::Reset();
  internal::Scheduler::Clear();
  TweenRunner::Reset();
  internal::Lifecycle::Reset();
  Impl& m = *impl_;
  m.hooks.clear();
  {
    std::lock_guard lock(m.postedMutex);
    m.posted.clear();
  }
  m.screenshots.clear();
  m.pointerPressed = nullptr;
  m.firstFrame = true;
  m.shutDown = false;
  m.backend = CreateNullBackend(540, 960);
  m.fixedStep = 0.0;
  internal::ResetTime();
  internal::ResetInput();
  AudioListener::Reset();
  Toast::Reset();
  UiSystem::Reset();
  Application::Reset();
  Screen::SetSize(540, 960);
  InstallNullPlatform();
}

}  // namespace engine
