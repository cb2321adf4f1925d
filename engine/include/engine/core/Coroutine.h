#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence runs its first step
// inside the call that starts it, then resumes on the main thread after each wait.
//
//   engine::Task Blink(MyComponent& self) {
//     co_await engine::WaitForSeconds(0.5f);   // game time: stretches while paused
//     co_await engine::NextFrame();
//     co_await engine::EndOfFrame();           // after the frame is drawn
//   }

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  float seconds = 0.0f;
};

class Task {
 public:
  struct promise_type {
    WaitRequest wait;
    std::exception_ptr error;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  Handle handle() const { return handle_; }
  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept { h.promise().wait = request; }
  void await_resume() const noexcept {}
};

// Waits this many seconds of game time (scaled; nothing passes while the time scale is 0).
inline WaitAwaiter WaitForSeconds(float seconds) { return {{WaitKind::Seconds, seconds}}; }
// Waits this many seconds of real time, whatever the time scale.
inline WaitAwaiter WaitForSecondsRealtime(float seconds) { return {{WaitKind::SecondsRealtime, seconds}}; }
// Resumes in the next frame, after the frame steps.
inline WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0.0f}}; }
// Resumes at the end of this frame, after it was drawn.
inline WaitAwaiter EndOfFrame() { return {{WaitKind::EndOfFrame, 0.0f}}; }

}  // namespace engine
