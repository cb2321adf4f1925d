#include "core/Scheduler.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine::internal {
namespace {

// A due time within a microsecond of the frame's time counts as reached: steps such as
// 1/30 s or 0.02 s are not exact in binary, and thirty or fifty of them must make a second.
constexpr double kDueTolerance = 1e-6;

bool Reached(double due, double now) { return due <= now + kDueTolerance; }

struct InvokeEntry {
  Ref<Component> owner;
  const Component* ownerKey;
  std::string operation;
  double due;
  double repeat;
  bool cancelled = false;
};

struct TaskEntry {
  std::uint64_t id;
  Ref<Component> owner;
  const Component* ownerKey;
  Task::Handle handle;
  WaitKind kind = WaitKind::None;
  double due = 0.0;        // on the game clock, or the real clock for real-time waits
  std::int64_t frame = 0;  // frame in which it last suspended
  bool finished = false;
};

struct SchedulerState {
  std::vector<InvokeEntry> invokes;
  // Heap entries: a sequence may start another while it runs, and its entry must stay put.
  std::vector<std::unique_ptr<TaskEntry>> tasks;
  std::uint64_t nextTaskId = 1;
};

SchedulerState& S() {
  static SchedulerState* state = new SchedulerState();  // never destroyed, like the runtime
  return *state;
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
  entry.frame = Time::frameCount();
  switch (entry.kind) {
    case WaitKind::Seconds: entry.due = Time::timeAsDouble() + promise.wait.seconds; break;
    case WaitKind::SecondsRealtime: entry.due = Time::unscaledTimeAsDouble() + promise.wait.seconds; break;
    default: entry.due = 0.0; break;
  }
}

// A sequence whose component is gone or hidden stops.
bool Orphaned(TaskEntry& t) {
  const Component* owner = t.owner.Get();
  return !owner || !owner->gameObject().activeInHierarchy();
}

}  // namespace

void Scheduler::AddInvoke(Component& owner, std::string operation, float delay, float repeatRate) {
  S().invokes.push_back(
      InvokeEntry{Ref<Component>(&owner), &owner, std::move(operation), Time::timeAsDouble() + delay, repeatRate});
}

void Scheduler::CancelInvokes(const Component& owner, const std::string* operation) {
  for (auto& e : S().invokes)
    if (e.ownerKey == &owner && (!operation || e.operation == *operation)) e.cancelled = true;
}

bool Scheduler::HasInvoke(const Component& owner, std::string_view operation) {
  for (auto& e : S().invokes)
    if (!e.cancelled && e.ownerKey == &owner && e.owner && (operation.empty() || e.operation == operation))
      return true;
  return false;
}

void Scheduler::RunDueInvokes() {
  auto& invokes = S().invokes;
  const double now = Time::timeAsDouble();
  // Index loop: a call may add calls (they wait for their own due time).
  for (std::size_t i = 0; i < invokes.size(); ++i) {
    if (invokes[i].cancelled || !Reached(invokes[i].due, now)) continue;
    Component* owner = invokes[i].owner.Get();
    if (!owner) {
      invokes[i].cancelled = true;
      continue;
    }
    std::string operation = invokes[i].operation;
    if (invokes[i].repeat > 0.0) {
      invokes[i].due += invokes[i].repeat;
    } else {
      invokes[i].cancelled = true;
    }
    Runtime::Guard("Invoke", [&] {
      if (!owner->CallOperation(operation))
        Log::Error("Scheduler: Trying to Invoke method: " + owner->gameObject().name + "." + operation + " couldn't be called.");
    });
  }
  std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

std::uint64_t Scheduler::StartTask(Component& owner, Task task) {
  if (!task.valid()) return 0;
  if (!owner.IsAlive() || !owner.gameObject().activeInHierarchy()) {
    Log::Warning("Scheduler: Coroutine couldn't be started because the game object '" + owner.gameObject().name +
                 "' is inactive!");
    return 0;
  }
  SchedulerState& s = S();
  auto entry = std::make_unique<TaskEntry>();
  entry->id = s.nextTaskId++;
  entry->owner = Ref<Component>(&owner);
  entry->ownerKey = &owner;
  entry->handle = task.Release();
  TaskEntry& e = *entry;
  s.tasks.push_back(std::move(entry));
  const std::uint64_t id = e.id;
  Resume(e);
  return id;
}

void Scheduler::StopTask(const Component& owner, std::uint64_t id) {
  for (auto& t : S().tasks)
    if (t->ownerKey == &owner && t->id == id) t->finished = true;
}

void Scheduler::StopTasks(const Component& owner) {
  for (auto& t : S().tasks)
    if (t->ownerKey == &owner) t->finished = true;
}

void Scheduler::ResumeWaiting() {
  auto& tasks = S().tasks;
  const std::int64_t frame = Time::frameCount();
  const double gameNow = Time::timeAsDouble();
  const double realNow = Time::unscaledTimeAsDouble();
  // Only the sequences there when the pass began: those started during it wait a frame.
  const std::size_t count = tasks.size();
  for (std::size_t i = 0; i < count; ++i) {
    TaskEntry& t = *tasks[i];
    if (t.finished) continue;
    if (Orphaned(t)) {
      t.finished = true;
      continue;
    }
    if (t.frame >= frame) continue;
    bool ready = false;
    switch (t.kind) {
      case WaitKind::Seconds: ready = Reached(t.due, gameNow); break;
      case WaitKind::SecondsRealtime: ready = Reached(t.due, realNow); break;
      case WaitKind::NextFrame:
      case WaitKind::None: ready = true; break;
      case WaitKind::EndOfFrame: break;
    }
    if (ready) Resume(t);
  }
}

void Scheduler::ResumeEndOfFrame() {
  auto& tasks = S().tasks;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    TaskEntry& t = *tasks[i];
    if (t.finished || t.kind != WaitKind::EndOfFrame) continue;
    if (Orphaned(t)) {
      t.finished = true;
      continue;
    }
    Resume(t);
  }
}

void Scheduler::ReapFinished() {
  auto& tasks = S().tasks;
  for (auto& t : tasks)
    if (t->finished && t->handle) {
      t->handle.destroy();
      t->handle = {};
    }
  std::erase_if(tasks, [](const auto& t) { return t->finished; });
}

void Scheduler::Clear() {
  SchedulerState& s = S();
  for (auto& t : s.tasks)
    if (t->handle) t->handle.destroy();
  s.tasks.clear();
  s.invokes.clear();
}

}  // namespace engine::internal
