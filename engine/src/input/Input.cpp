/*
 * Turns queued events into a snapshot that stays the same for a whole frame. Queue may run on
 * another thread and hands events over under the mutex; BeginInputFrame drains them once a frame
 * and rebuilds the press and release edges, the wheel, the axis and the touches. The getters read
 * that snapshot without locking, so they belong on the thread that calls BeginInputFrame. The
 * mouse's button 0 can also act as a finger, which goes through the same list as real touches.
 */
#include "engine/input/Input.h"

#include "input/InputInternal.h"

#include <array>
#include <cstring>
#include <deque>
#include <mutex>

namespace engine {
namespace {

constexpr int kButtons = 3;
constexpr int kMouseFinger = -1;  // the mouse's own touch while it is reported as touch 0

// A finger stays listed through the frame in which it ends, so that Ended can be reported, and is
// erased at the start of the next. The phase here is only ever Began or Stationary; Moved and
// Ended are worked out when the Touch is built.
struct FingerState {
  int id = 0;
  glm::vec2 position{0.0f};
  glm::vec2 lastPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
  bool endedThisFrame = false;
};

struct InputState {
  std::mutex mutex;  // events may be queued from another thread (a window's event thread)
  std::deque<InputEvent> queue;

  glm::vec2 pointer{0.0f};
  glm::vec2 framePointerStart{0.0f};
  // held lasts from press to release, while down and up are edges that live for one frame. The key
  // arrays below follow the same scheme.
  std::array<bool, kButtons> held{};
  std::array<bool, kButtons> down{};
  std::array<bool, kButtons> up{};
  std::array<bool, static_cast<int>(Key::Count)> keyHeld{};
  std::array<bool, static_cast<int>(Key::Count)> keyDown{};
  std::array<bool, static_cast<int>(Key::Count)> keyUp{};
  // Pressed, but taken before the game saw it: neither held nor released for the game.
  std::array<bool, static_cast<int>(Key::Count)> keyTaken{};

  // fingers is the working list that events change; touches is what the game sees, rebuilt from it
  // each frame.
  std::vector<FingerState> fingers;
  std::vector<Touch> touches;
  bool multiTouch = true;
  bool mouseAsTouch = true;
  glm::vec2 axis{0.0f};
  float wheel = 0.0f;
};

InputState& I() {
  static InputState state;
  return state;
}

FingerState* FindFinger(InputState& s, int id) {
  for (auto& f : s.fingers)
    if (f.id == id) return &f;
  return nullptr;
}

void FingerDown(InputState& s, int id, glm::vec2 p) {
  // Keeps each id in the list at most once.
  if (FindFinger(s, id)) return;
  s.fingers.push_back({id, p, p, TouchPhase::Began, false});
}
void FingerMove(InputState& s, int id, glm::vec2 p) {
  // An unknown id is ignored. That happens for the mouse when mouseAsTouch is switched on while
  // button 0 is already held, as no finger was put down for it.
  if (auto* f = FindFinger(s, id)) f->position = p;
}
void FingerUp(InputState& s, int id, glm::vec2 p) {
  if (auto* f = FindFinger(s, id)) {
    f->position = p;
    f->endedThisFrame = true;
  }
}

}  // namespace

Key KeyFromName(std::string_view name) {
  // Starts after None, which is also the answer for an unknown name. The match is exact, so
  // "escape" does not find Escape.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k)
    if (KeyName(static_cast<Key>(k)) == name) return static_cast<Key>(k);
  return Key::None;
}

std::string_view KeyName(Key key) {
  // Indexed by the Key value, so the order must follow the enum. A name left out would still
  // compile: those after it would shift and the last would be empty.
  static constexpr std::array<std::string_view, static_cast<int>(Key::Count)> names = {
      "None",   "Escape", "Delete", "Backspace", "Return", "Space", "Tab", "Left", "Right", "Up", "Down",
      "A",      "B",      "C",      "D",         "E",      "F",     "G",   "H",    "I",     "J",  "K",
      "L",      "M",      "N",      "O",         "P",      "Q",     "R",   "S",    "T",     "U",  "V",
      "W",      "X",      "Y",      "Z",         "Num0",   "Num1",  "Num2", "Num3", "Num4", "Num5", "Num6",
      "Num7",   "Num8",   "Num9",   "F1",        "F2",     "F3",    "F4",  "F5",   "F6",    "F7", "F8",
      "F9",     "F10",    "F11",    "F12"};
  int i = static_cast<int>(key);
  return i >= 0 && i < static_cast<int>(names.size()) ? names[i] : "None";
}

glm::vec2 Input::mousePosition() { return I().pointer; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && I().held[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && I().down[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && I().up[b]; }

// Only these two names are known, and both give this frame's pointer movement, scaled in
// BeginInputFrame.
float Input::GetAxis(std::string_view axis) {
  if (axis == "Mouse X") return I().axis.x;
  if (axis == "Mouse Y") return I().axis.y;
  return 0.0f;
}

float Input::mouseScrollDelta() { return I().wheel; }

bool Input::GetKey(Key k) { return I().keyHeld[static_cast<int>(k)]; }
bool Input::GetKeyDown(Key k) { return I().keyDown[static_cast<int>(k)]; }
bool Input::GetKeyUp(Key k) { return I().keyUp[static_cast<int>(k)]; }

int Input::touchCount() { return static_cast<int>(I().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& t = I().touches;
  return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
// The reference is to the live list, which the next BeginInputFrame clears and refills; copy it to
// keep a frame's touches.
const std::vector<Touch>& Input::touches() { return I().touches; }
bool Input::multiTouchEnabled() { return I().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { I().multiTouch = enabled; }
bool Input::mouseAsTouch() { return I().mouseAsTouch; }
void Input::SetMouseAsTouch(bool enabled) { I().mouseAsTouch = enabled; }

namespace {
std::function<void(const InputEvent&)>& EventObserver() {
  static std::function<void(const InputEvent&)> observer;
  return observer;
}
}  // namespace

std::function<void(std::string_view)>& internal::TextObserver() {
  static std::function<void(std::string_view)> observer;
  return observer;
}

void Input::Queue(const InputEvent& event) {
  {
    std::lock_guard lock(I().mutex);
    I().queue.push_back(event);
  }
  // Called after the lock is released: the mutex is not recursive, so an observer that called
  // Queue would otherwise lock it twice.
  if (EventObserver()) EventObserver()(event);
}

namespace internal {

void SetInputObserver(std::function<void(const InputEvent&)> onEvent, std::function<void(std::string_view)> onText) {
  EventObserver() = std::move(onEvent);
  TextObserver() = std::move(onText);
}

// The order matters: last frame's edges and ended fingers go first, then the events are applied,
// and the touches are built last from the result.
void BeginInputFrame() {
  InputState& s = I();
  std::lock_guard lock(s.mutex);
  s.down.fill(false);
  s.up.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.wheel = 0.0f;
  // Fingers that ended last frame are gone; the rest start this frame resting.
  std::erase_if(s.fingers, [](const FingerState& f) { return f.endedThisFrame; });
  for (auto& f : s.fingers) {
    // Movement during this frame is measured from here.
    f.lastPosition = f.position;
    f.phase = TouchPhase::Stationary;
  }
  glm::vec2 pointerBefore = s.pointer;

  std::array<bool, kButtons> changed{};
  std::array<bool, static_cast<int>(Key::Count)> keyChanged{};
  while (!s.queue.empty()) {
    // A copy, because pop_front destroys the element before the switch reads it.
    const InputEvent e = s.queue.front();
    // A second change of the same button or key waits for the next frame, so a press and a
    // release queued together are seen as a press frame and a release frame.
    bool isButton = e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp;
    bool isKey = e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp;
    // Stopping, rather than skipping the event, keeps the queue in order, so whatever is behind it
    // waits too. A press, release and press of one button queued together take three frames.
    if (isButton && e.button >= 0 && e.button < kButtons && changed[e.button]) break;
    if (isKey && keyChanged[static_cast<int>(e.key)]) break;
    s.queue.pop_front();
    switch (e.type) {
      case InputEvent::Type::PointerMove:
        s.pointer = e.position;
        if (s.mouseAsTouch && s.held[0]) FingerMove(s, kMouseFinger, e.position);
        break;
      case InputEvent::Type::PointerDown:
        if (e.button < 0 || e.button >= kButtons) break;
        s.pointer = e.position;
        changed[e.button] = true;
        // A press of a button already held makes no new edge, yet it counts as a change, so a
        // release behind it waits for the next frame.
        if (!s.held[e.button]) {
          s.held[e.button] = true;
          s.down[e.button] = true;
          if (e.button == 0 && s.mouseAsTouch) FingerDown(s, kMouseFinger, e.position);
        }
        break;
      case InputEvent::Type::PointerUp:
        if (e.button < 0 || e.button >= kButtons) break;
        s.pointer = e.position;
        changed[e.button] = true;
        if (s.held[e.button]) {
          s.held[e.button] = false;
          s.up[e.button] = true;
          if (e.button == 0 && s.mouseAsTouch) FingerUp(s, kMouseFinger, e.position);
        }
        break;
      case InputEvent::Type::Wheel: s.wheel += e.wheel; break;
      case InputEvent::Type::TouchDown: FingerDown(s, e.fingerId, e.position); break;
      case InputEvent::Type::TouchMove: FingerMove(s, e.fingerId, e.position); break;
      case InputEvent::Type::TouchUp: FingerUp(s, e.fingerId, e.position); break;
      case InputEvent::Type::KeyDown: {
        int k = static_cast<int>(e.key);
        keyChanged[k] = true;
        // Repeats sent while a key is held do not count as new presses.
        if (!s.keyHeld[k]) {
          s.keyHeld[k] = true;
          s.keyDown[k] = true;
        }
        break;
      }
      case InputEvent::Type::KeyUp: {
        int k = static_cast<int>(e.key);
        keyChanged[k] = true;
        // TakeKeyPress hid this press, so its release only clears the mark and the game gets no
        // keyUp.
        if (s.keyTaken[k]) {
          s.keyTaken[k] = false;
        } else if (s.keyHeld[k]) {
          s.keyHeld[k] = false;
          s.keyUp[k] = true;
        }
        break;
      }
    }
  }
  glm::vec2 moved = s.pointer - pointerBefore;
  // A pointer movement of 30 gives an axis value of 3.
  s.axis = moved * 0.1f;

  s.touches.clear();
  for (auto& f : s.fingers) {
    bool began = false;
    // A finger that went down this frame was not in the list at the start of the frame.
    if (f.phase == TouchPhase::Began) began = true;
    Touch t;
    // Inside, -1 keeps the mouse apart from a real finger with id 0; the game sees 0 for either.
    t.fingerId = f.id == kMouseFinger ? 0 : f.id;
    t.position = f.position;
    // Moves in the same batch as the touch down are already part of its first position, so they do
    // not count as a delta.
    t.deltaPosition = began ? glm::vec2(0.0f) : f.position - f.lastPosition;
    // Ended comes before the other phases, so a finger that also moved in its last frame still
    // reports Ended, with the delta of that move.
    if (f.endedThisFrame) {
      t.phase = TouchPhase::Ended;
    } else if (began) {
      t.phase = TouchPhase::Began;
    } else if (t.deltaPosition != glm::vec2(0.0f)) {
      t.phase = TouchPhase::Moved;
    } else {
      t.phase = TouchPhase::Stationary;
    }
    s.touches.push_back(t);
    // With multi-touch off only the finger that has been down longest is reported; once it is
    // gone, the next in the list takes its place.
    if (!s.multiTouch) break;
  }
  for (auto& f : s.fingers)
    if (f.phase == TouchPhase::Began) f.phase = TouchPhase::Stationary;
}

void TakeKeyPress(Key key) {
  InputState& s = I();
  const int k = static_cast<int>(key);
  // Works only in the frame of the press, after BeginInputFrame has set keyDown; otherwise it does
  // nothing.
  if (k <= 0 || k >= static_cast<int>(Key::Count) || !s.keyDown[k]) return;
  std::lock_guard lock(s.mutex);
  s.keyDown[k] = false;
  s.keyHeld[k] = false;
  s.keyTaken[k] = true;
}

// Both touch settings return to true, and events still queued are dropped. The observers stay in
// place.
void ResetInput() {
  InputState& s = I();
  std::lock_guard lock(s.mutex);
  s.queue.clear();
  s.pointer = {};
  s.held.fill(false);
  s.down.fill(false);
  s.up.fill(false);
  s.keyHeld.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.keyTaken.fill(false);
  s.fingers.clear();
  s.touches.clear();
  s.multiTouch = true;
  s.mouseAsTouch = true;
  s.axis = {};
  s.wheel = 0.0f;
}

}  // namespace internal
}  // namespace engine
