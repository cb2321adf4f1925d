#pragma once
// Deferred calls by operation name and timed sequences, kept on the engine's
// double-precision clock so that waits never drift from the frames that make them up.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Coroutine.h"

namespace engine {
class Component;
namespace internal {

class Scheduler {
 public:
  // Due `delay` seconds of game time from now; repeats every `repeatRate` seconds when above 0.
  static void AddInvoke(Component& owner, std::string operation, float delay, float repeatRate);
  // Every call of `owner`, or only those naming `operation` when given.
  static void CancelInvokes(const Component& owner, const std::string* operation);
  // An empty name asks for any call of `owner`.
  static bool HasInvoke(const Component& owner, std::string_view operation);
  // Runs every call due by this frame's game time, in the order they were made.
  static void RunDueInvokes();

  // Runs the sequence's first step now; 0 when it was not started.
  static std::uint64_t StartTask(Component& owner, Task task);
  static void StopTask(const Component& owner, std::uint64_t id);
  static void StopTasks(const Component& owner);
  // Resumes the sequences whose wait for seconds or for the next frame is over. A sequence
  // that suspended in this frame waits at least until the next one.
  static void ResumeWaiting();
  // Resumes the sequences waiting for the end of this frame (after it was drawn).
  static void ResumeEndOfFrame();
  // Frees the sequences that finished or were stopped.
  static void ReapFinished();

  static void Clear();
};

}  // namespace internal
}  // namespace engine
