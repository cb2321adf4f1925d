#pragma once
// Input as a window or a script would give it, queued for the next frame's snapshot: tests and
// benchmarks fake the pointer, fingers and keys through these instead of filling events.

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace support {

// The primary pointer (mouse button 0, also touch 0 on the desktop) at `at`, pixels from the
// bottom-left corner of the window.
inline void QueuePointer(engine::InputEvent::Type type, glm::vec2 at) {
  engine::InputEvent e;
  e.type = type;
  e.position = at;
  e.button = 0;
  engine::Input::Queue(e);
}

// Finger `fingerId` (a TouchDown, TouchMove or TouchUp) at `at`.
inline void QueueFinger(engine::InputEvent::Type type, int fingerId, glm::vec2 at) {
  engine::InputEvent e;
  e.type = type;
  e.fingerId = fingerId;
  e.position = at;
  engine::Input::Queue(e);
}

// A KeyDown or KeyUp of `key`.
inline void QueueKey(engine::InputEvent::Type type, engine::Key key) {
  engine::InputEvent e;
  e.type = type;
  e.key = key;
  engine::Input::Queue(e);
}

// Down and up in the same frame: the next snapshot sees the key go down and come up.
inline void QueueKeyPress(engine::Key key) {
  QueueKey(engine::InputEvent::Type::KeyDown, key);
  QueueKey(engine::InputEvent::Type::KeyUp, key);
}

// The mouse wheel turned `notches` where the pointer is (positive away from the player).
inline void QueueWheel(float notches) {
  engine::InputEvent e;
  e.type = engine::InputEvent::Type::Wheel;
  e.wheel = notches;
  engine::Input::Queue(e);
}

}  // namespace support
