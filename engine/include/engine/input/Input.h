#pragma once
// Input, one snapshot per frame. Screen positions are pixels with the origin at the
// bottom-left corner of the window, y up. The primary pointer is mouse button 0 (or the
// first finger). On the desktop the mouse is also reported as touch 0.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class Key {
  None, Escape, Delete, Backspace, Return, Space, Tab,
  Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// "Escape", "Delete", "A", "Num1", "F5"...; Key::None when unknown.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

// A raw event from a window or a script, queued until the next frame's snapshot.
struct InputEvent {
  enum class Type { PointerDown, PointerUp, PointerMove, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Wheel };
  Type type = Type::PointerMove;
  glm::vec2 position{0.0f};
  int button = 0;   // mouse button for pointer events
  int fingerId = 0; // for touch events
  Key key = Key::None;
  float wheel = 0.0f;  // wheel notches for Wheel events, positive away from the player
};

class Input {
 public:
  static glm::vec2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // "Mouse X" and "Mouse Y": the pointer's movement in this frame (pixels / 10, like a
  // mouse axis), 0 when it did not move.
  static float GetAxis(std::string_view axis);
  // Mouse wheel notches turned this frame: positive away from the player (scrolls up).
  static float mouseScrollDelta();
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);

  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  // Off: only the first touch is reported.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  static bool mouseAsTouch();
  static void SetMouseAsTouch(bool enabled);

  // Feeds an event; it is seen in the snapshot of the next frame. A press and a release of
  // the same button queued for one frame are spread over two frames.
  static void Queue(const InputEvent& event);
};

}  // namespace engine
