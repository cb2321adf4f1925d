/*
 * Sends each message to the installed presenter or, without one, to a queue from which Advance
 * shows one at a time. Current gives the message on show, and all functions share one static
 * state.
 */
#include "engine/ui/Ui.h"

#include <deque>
#include <utility>

#include "ui/ToastInternal.h"

namespace engine {
namespace {

struct ToastState {
  std::deque<std::pair<std::string, float>> queue;
  std::string current;
  float left = 0.0f;
  bool leftOutOfCapture = false;
  std::function<void(const std::string&, float)> presenter;
};
ToastState& Tst() {
  static ToastState state;
  return state;
}

}  // namespace

void internal::SetToastPresenter(std::function<void(const std::string&, float)> presenter) {
  Tst().presenter = std::move(presenter);
}
void internal::QueueInGameToast(std::string text, float seconds) { Tst().queue.emplace_back(std::move(text), seconds); }
void Toast::Show(std::string text, float seconds) {
  if (const auto& presenter = Tst().presenter) {
    presenter(text, seconds);
    return;
  }
  internal::QueueInGameToast(std::move(text), seconds);
}
const std::string& Toast::Current() {
  static const std::string none;
  // Only hides the message from the caller; its time keeps running in Advance.
  return Tst().leftOutOfCapture ? none : Tst().current;
}
void Toast::LeaveOutOfCapture(bool leaveOut) { Tst().leftOutOfCapture = leaveOut; }
void Toast::Advance(float dt) {
  ToastState& t = Tst();
  if (!t.current.empty()) {
    t.left -= dt;
    if (t.left <= 0.0f) t.current.clear();
  }
  // The next message starts in the call that ended the last one, with its full time: 0.1 s left
  // and a dt of 0.5 do not shorten it.
  if (t.current.empty() && !t.queue.empty()) {
    t.current = t.queue.front().first;
    t.left = t.queue.front().second;
    t.queue.pop_front();
  }
}
void Toast::Reset() {
  // The platform's presenter stays: it belongs to the installed set, not to the messages.
  auto presenter = std::move(Tst().presenter);
  // This also drops the waiting messages and turns leftOutOfCapture off.
  Tst() = ToastState{};
  Tst().presenter = std::move(presenter);
}

}  // namespace engine
