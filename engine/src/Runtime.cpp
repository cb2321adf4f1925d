#include "engine/Runtime.h"

#include <chrono>
#include <mutex>
#include <vector>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "RuntimeInternal.h"
#include "TweenRunner.h"

namespace engine {

namespace {

struct InvokeEntry {
  Ref<Component> owner;
  const Component* ownerKey;
  std::string operation;
  float due;
  float repeat;
  bool cancelled = false;
};

struct TaskEntry {
  std::uint64_t id;
  Ref<Component> owner;
  const Component* ownerKey;
  Task::Handle handle;
  WaitKind kind = WaitKind::None;
  float remaining = 0.0f;
  std::int64_t frame = 0;  // frame in which it last suspended
  bool finished = false;
};

enum class HookKind { FrameStart, EndOfFrame, Quit };

}  // namespace

struct Runtime::Impl {
  std::unique_ptr<Backend> backend = CreateNullBackend(540, 960);
  std::vector<std::pair<int, std::pair<HookKind, std::function<void()>>>> hooks;
  int nextHookId = 1;

  std::mutex postedMutex;
  std::vector<std::function<void()>> posted;
  std::vector<std::function<void()>> postedNow;

  std::vector<std::string> screenshots;

  std::vector<Ref<GameObject>> destroyObjects;
  std::vector<GameObject*> destroyObjectPtrs;
  std::vector<Ref<Component>> destroyComponents;

  std::vector<InvokeEntry> invokes;
  std::vector<std::unique_ptr<TaskEntry>> tasks;
  std::uint64_t nextTaskId = 1;

  int batchDepth = 0;
  std::vector<Ref<GameObject>> batchObjects;

  std::vector<Component*> frameComponents;
  Ref<GameObject> pointerPressed;

  std::chrono::steady_clock::time_point lastFrame{};
  bool firstFrame = true;
  bool shutDown = false;

  void RunHooks(HookKind kind) {
    std::vector<std::function<void()>> run;
    for (auto& [id, hook] : hooks)
      if (hook.first == kind) run.push_back(hook.second);
    for (auto& fn : run) Runtime::Guard("hook", fn);
  }
};

Runtime& Runtime::Get() {
  // Never destroyed: objects destroyed during exit may still reach the backend.
  static Runtime* runtime = new Runtime();
  return *runtime;
}

Runtime::Runtime() : impl_(std::make_unique<Impl>()) { Log::MarkMainThread(); }

void Runtime::SetBackend(std::unique_ptr<Backend> backend) {
  if (impl_->backend) impl_->backend->Shutdown();
  impl_->backend = std::move(backend);
}

Backend& Runtime::backend() { return *impl_->backend; }

void Runtime::Guard(const char* where, const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    std::string trace = LastThrowStackTrace();
    trace += "  (caught by the frame loop in ";
    trace += where;
    trace += ")\n";
    Log::Exception(DescribeCurrentException(), std::move(trace));
  }
}

int Runtime::AddFrameStartHook(std::function<void()> hook) {
  int id = impl_->nextHookId++;
  impl_->hooks.push_back({id, {HookKind::FrameStart, std::move(hook)}});
  return id;
}
int Runtime::AddEndOfFrameHook(std::function<void()> hook) {
  int id = impl_->nextHookId++;
  impl_->hooks.push_back({id, {HookKind::EndOfFrame, std::move(hook)}});
  return id;
}
int Runtime::AddQuitHook(std::function<void()> hook) {
  int id = impl_->nextHookId++;
  impl_->hooks.push_back({id, {HookKind::Quit, std::move(hook)}});
  return id;
}
void Runtime::RemoveHook(int id) {
  std::erase_if(impl_->hooks, [id](const auto& h) { return h.first == id; });
}

void Runtime::PostToMainThread(std::function<void()> task) {
  std::lock_guard lock(impl_->postedMutex);
  impl_->posted.push_back(std::move(task));
}

void Runtime::RequestScreenshot(std::string path) { impl_->screenshots.push_back(std::move(path)); }

namespace {

void CollectComponents(GameObject& object, std::vector<Component*>& out) {
  if (!object.activeSelf()) return;
  for (const auto& c : object.components())
    if (c->IsAlive()) out.push_back(c.get());
  for (const auto& child : object.children()) CollectComponents(*child, out);
}

void SendPointer(GameObject& object, int which) {
  for (auto* c : object.GetComponents<Component>()) {
    if (!c->isActiveAndEnabled()) continue;
    switch (which) {
      case 0: Runtime::Guard("OnPointerDown", [c] { c->OnPointerDown(); }); break;
      case 1: Runtime::Guard("OnPointerDrag", [c] { c->OnPointerDrag(); }); break;
      default: Runtime::Guard("OnPointerUp", [c] { c->OnPointerUp(); }); break;
    }
  }
}

// Resumes a sequence and records what it waits for next.
void Resume(TaskEntry& entry) {
  entry.handle.resume();
  auto& promise = entry.handle.promise();
  if (promise.error) {
    std::exception_ptr error = std::exchange(promise.error, nullptr);
    try {
      std::rethrow_exception(error);
    } catch (...) {
      std::string trace = LastThrowStackTrace() + "  (caught by the frame loop in a timed sequence)\n";
      Log::Exception(DescribeCurrentException(), std::move(trace));
    }
  }
  if (entry.handle.done()) {
    entry.finished = true;
    return;
  }
  entry.kind = promise.wait.kind;
  entry.remaining = promise.wait.seconds;
  entry.frame = Time::frameCount();
}

}  // namespace

bool Runtime::Step() {
  Impl& m = *impl_;
  using Clock = std::chrono::steady_clock;
  auto now = Clock::now();
  float step = fixedStep_;
  if (step <= 0.0f) {
    step = m.firstFrame ? 1.0f / 60.0f : std::chrono::duration<float>(now - m.lastFrame).count();
    if (step > 1.0f / 3.0f) step = 1.0f / 3.0f;  // a long stall must not jump the game ahead
  }
  m.lastFrame = now;
  m.firstFrame = false;
  Time::Advance(step);

  if (!m.backend->PumpEvents()) Application::Quit();
  m.RunHooks(HookKind::FrameStart);
  Input::BeginFrame();

  {
    std::lock_guard lock(m.postedMutex);
    m.postedNow.swap(m.posted);
  }
  for (auto& task : m.postedNow) Guard("message", task);
  m.postedNow.clear();

  // Start, for every component that has not started yet.
  m.frameComponents.clear();
  for (Scene* scene : SceneManager::loadedScenes())
    for (std::size_t i = 0; i < scene->roots().size(); ++i) CollectComponents(*scene->roots()[i], m.frameComponents);
  for (std::size_t i = 0; i < m.frameComponents.size(); ++i) {
    Component* c = m.frameComponents[i];
    if (!c->started && c->isActiveAndEnabled()) {
      c->started = true;
      Guard("Start", [c] { c->Start(); });
    }
  }

  UiSystem::ProcessPointer();

  // Pointer hooks of the object whose collider the primary pointer pressed.
  if (Input::GetMouseButtonDown(0)) {
    m.pointerPressed = nullptr;
    if (Camera* camera = Camera::main()) {
      // Presses find 3D and 2D colliders alike: the nearest of either.
      const Camera::Ray ray = camera->ScreenPointToRay(Input::mousePosition());
      auto hit = Physics::Raycast(ray);
      if (auto flat = Physics2D::GetRayIntersection(ray); flat && (!hit || flat->distance < hit->distance)) hit = flat;
      if (hit) {
        m.pointerPressed = hit->gameObject();
        SendPointer(*hit->gameObject(), 0);
      }
    }
  } else if (Input::GetMouseButtonUp(0)) {
    if (GameObject* pressed = m.pointerPressed.Get()) SendPointer(*pressed, 2);
    m.pointerPressed = nullptr;
  } else if (Input::GetMouseButton(0)) {
    if (GameObject* pressed = m.pointerPressed.Get()) SendPointer(*pressed, 1);
  }

  for (std::size_t i = 0; i < m.frameComponents.size(); ++i) {
    Component* c = m.frameComponents[i];
    if (c->started && c->isActiveAndEnabled()) Guard("Update", [c] { c->Update(); });
  }
  // Tweens after the frame steps: they see where this frame's code put things.
  TweenRunner::Step();

  // Deferred calls due by now (game time).
  float gameNow = Time::time();
  for (std::size_t i = 0; i < m.invokes.size(); ++i) {
    if (m.invokes[i].cancelled || m.invokes[i].due > gameNow) continue;
    Component* owner = m.invokes[i].owner.Get();
    if (!owner) {
      m.invokes[i].cancelled = true;
      continue;
    }
    std::string operation = m.invokes[i].operation;
    if (m.invokes[i].repeat > 0.0f) {
      m.invokes[i].due += m.invokes[i].repeat;
    } else {
      m.invokes[i].cancelled = true;
    }
    Guard("Invoke", [&] {
      if (!owner->CallOperation(operation))
        Log::Error("Trying to Invoke method: " + owner->gameObject().name + "." + operation + " couldn't be called.");
    });
  }
  std::erase_if(m.invokes, [](const InvokeEntry& e) { return e.cancelled; });

  // Timed sequences waiting for seconds or for the next frame.
  std::int64_t frame = Time::frameCount();
  std::size_t taskCount = m.tasks.size();
  for (std::size_t i = 0; i < taskCount; ++i) {
    TaskEntry& t = *m.tasks[i];
    if (t.finished) continue;
    Component* owner = t.owner.Get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      t.finished = true;
      continue;
    }
    if (t.frame >= frame) continue;
    bool ready = false;
    switch (t.kind) {
      case WaitKind::Seconds:
        t.remaining -= Time::deltaTime();
        ready = t.remaining <= 0.0f;
        break;
      case WaitKind::SecondsRealtime:
        t.remaining -= Time::unscaledDeltaTime();
        ready = t.remaining <= 0.0f;
        break;
      case WaitKind::NextFrame:
      case WaitKind::None: ready = true; break;
      case WaitKind::EndOfFrame: break;
    }
    if (ready) Resume(*m.tasks[i]);
  }

  Toast::Advance(Time::unscaledDeltaTime());
  m.backend->UpdateAudio(Time::unscaledDeltaTime());
  m.backend->Render();

  // Sequences that wait for the end of the frame see the drawn picture.
  for (std::size_t i = 0; i < m.tasks.size(); ++i) {
    TaskEntry& t = *m.tasks[i];
    if (t.finished || t.kind != WaitKind::EndOfFrame) continue;
    Component* owner = t.owner.Get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      t.finished = true;
      continue;
    }
    Resume(*m.tasks[i]);
  }
  for (const std::string& path : m.screenshots) {
    Texture2D picture;
    if (!m.backend->ReadPixels(picture)) {
      Log::Warning("Screenshot " + path + " not written: this run has no renderer (use the window or offscreen mode)");
    } else if (!picture.SavePng(path)) {
      Log::Warning("Screenshot " + path + " could not be written");
    } else {
      Log::Message("Screenshot written to " + path);
    }
  }
  m.screenshots.clear();
  m.backend->Present();
  m.backend->PaceFrame();

  m.RunHooks(HookKind::EndOfFrame);

  for (std::size_t i = 0; i < m.tasks.size(); ++i)
    if (m.tasks[i]->finished && m.tasks[i]->handle) {
      m.tasks[i]->handle.destroy();
      m.tasks[i]->handle = {};
    }
  std::erase_if(m.tasks, [](const auto& t) { return t->finished; });

  // Destruction at the end of the frame.
  while (!m.destroyObjects.empty() || !m.destroyComponents.empty()) {
    auto objects = std::move(m.destroyObjects);
    auto pointers = std::move(m.destroyObjectPtrs);
    auto components = std::move(m.destroyComponents);
    m.destroyObjects.clear();
    m.destroyObjectPtrs.clear();
    m.destroyComponents.clear();
    for (auto& ref : components)
      if (Component* c = ref.Get()) {
        lifecycle::DestroyComponent(*c);
        c->gameObject().DetachDestroyed();
      }
    for (std::size_t i = 0; i < objects.size(); ++i) {
      GameObject* object = objects[i].Get();
      if (!object) continue;
      internal::DestroyTreeNow(*object);
      if (GameObject* parent = object->parent()) {
        parent->ReleaseChild(object);
      } else {
        object->scene().ReleaseRoot(object);
      }
    }
  }

  if (SceneManager::HasPendingLoad()) SceneManager::ApplyPendingLoad();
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

void Runtime::Shutdown() {
  if (impl_->shutDown) return;
  impl_->shutDown = true;
  impl_->RunHooks(HookKind::Quit);
  SceneManager::GetActiveScene().DestroyAll();
  SceneManager::persistentScene().DestroyAll();
  for (auto& t : impl_->tasks)
    if (t->handle) t->handle.destroy();
  impl_->tasks.clear();
  impl_->invokes.clear();
  TweenRunner::Reset();
  if (impl_->backend) impl_->backend->Shutdown();
}

void Runtime::ResetForTests() {
  SceneManager::Reset();
  for (auto& t : impl_->tasks)
    if (t->handle) t->handle.destroy();
  impl_->tasks.clear();
  impl_->invokes.clear();
  TweenRunner::Reset();
  impl_->hooks.clear();
  impl_->posted.clear();
  impl_->screenshots.clear();
  impl_->destroyObjects.clear();
  impl_->destroyObjectPtrs.clear();
  impl_->destroyComponents.clear();
  impl_->batchObjects.clear();
  impl_->batchDepth = 0;
  impl_->pointerPressed = nullptr;
  impl_->firstFrame = true;
  impl_->shutDown = false;
  impl_->backend = CreateNullBackend(540, 960);
  fixedStep_ = 0.0f;
  Time::Reset();
  Input::Reset();
  AudioListener::Reset();
  Toast::Reset();
  UiSystem::Reset();
  Application::Reset();
  Screen::SetSize(540, 960);
}

namespace lifecycle {

void Wake(Component& c) {
  if (c.awoken || !c.IsAlive()) return;
  c.awoken = true;
  Runtime::Guard("Awake", [&c] { c.Awake(); });
}

void Enable(Component& c) {
  if (c.activeNow || !c.IsAlive()) return;
  c.activeNow = true;
  Runtime::Guard("OnEnable", [&c] { c.OnEnable(); });
}

void Disable(Component& c) {
  if (!c.activeNow) return;
  c.activeNow = false;
  Runtime::Guard("OnDisable", [&c] { c.OnDisable(); });
}

void DestroyComponent(Component& c) {
  if (!c.IsAlive()) return;
  Disable(c);
  if (c.awoken) Runtime::Guard("OnDestroy", [&c] { c.OnDestroy(); });
  internal::StopTasks(c);
  internal::CancelInvokes(c, nullptr);
  c.MarkDead();
}

void BeginBatch() { ++Runtime::Get().impl().batchDepth; }

void EndBatch() {
  auto& m = Runtime::Get().impl();
  if (m.batchDepth <= 0 || --m.batchDepth > 0) return;
  auto objects = std::move(m.batchObjects);
  m.batchObjects.clear();
  for (auto& ref : objects) {
    GameObject* object = ref.Get();
    if (!object || !object->activeInHierarchy()) continue;
    for (std::size_t i = 0; i < object->components().size(); ++i) {
      Component& c = *object->components()[i];
      if (!c.IsAlive()) continue;
      Wake(c);
      if (c.enabled() && object->activeInHierarchy()) Enable(c);
    }
  }
}

bool InBatch() { return Runtime::Get().impl().batchDepth > 0; }

}  // namespace lifecycle

namespace internal {

void NoteBatchObject(GameObject& object) { Runtime::Get().impl().batchObjects.emplace_back(&object); }

void QueueDestroy(GameObject& object) {
  if (object.markedForDestroy()) return;
  object.MarkDestroyed();
  Runtime::Get().impl().destroyObjects.emplace_back(&object);
}

void QueueDestroy(Component& component) {
  if (component.destroyPending) return;
  component.destroyPending = true;
  Runtime::Get().impl().destroyComponents.emplace_back(&component);
}

void DestroyTreeNow(GameObject& object) {
  if (!object.IsAlive()) return;
  for (std::size_t i = 0; i < object.components().size(); ++i) lifecycle::DestroyComponent(*object.components()[i]);
  for (std::size_t i = 0; i < object.children().size(); ++i) DestroyTreeNow(*object.children()[i]);
  object.MarkDead();
}

void AddInvoke(Component& owner, std::string operation, float delay, float repeatRate) {
  Runtime::Get().impl().invokes.push_back(
      InvokeEntry{Ref<Component>(&owner), &owner, std::move(operation), Time::time() + delay, repeatRate});
}

void CancelInvokes(const Component& owner, const std::string* operation) {
  for (auto& e : Runtime::Get().impl().invokes)
    if (e.ownerKey == &owner && (!operation || e.operation == *operation)) e.cancelled = true;
}

bool HasInvoke(const Component& owner, std::string_view operation) {
  for (auto& e : Runtime::Get().impl().invokes)
    if (!e.cancelled && e.ownerKey == &owner && e.owner && (operation.empty() || e.operation == operation))
      return true;
  return false;
}

std::uint64_t StartTask(Component& owner, Task task) {
  if (!task.valid()) return 0;
  if (!owner.IsAlive() || !owner.gameObject().activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + owner.gameObject().name +
                 "' is inactive!");
    return 0;
  }
  auto& m = Runtime::Get().impl();
  auto entry = std::make_unique<TaskEntry>();
  entry->id = m.nextTaskId++;
  entry->owner = Ref<Component>(&owner);
  entry->ownerKey = &owner;
  entry->handle = task.Release();
  TaskEntry& e = *entry;
  m.tasks.push_back(std::move(entry));
  std::uint64_t id = e.id;
  // The first step runs inside this call. `e` stays valid: entries are heap-allocated.
  Resume(e);
  return id;
}

void StopTask(const Component& owner, std::uint64_t id) {
  for (auto& t : Runtime::Get().impl().tasks)
    if (t->ownerKey == &owner && t->id == id) t->finished = true;
}

void StopTasks(const Component& owner) {
  for (auto& t : Runtime::Get().impl().tasks)
    if (t->ownerKey == &owner) t->finished = true;
}

}  // namespace internal
}  // namespace engine
