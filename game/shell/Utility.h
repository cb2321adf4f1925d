#pragma once
// Touch queries for sprite buttons. Each keeps its last answer in a static field.

#include "engine/input/Input.h"

namespace engine {
class Collider;
}

class Utility {
 public:
  // The last answer of isClicked_2D.
  static bool status;
  // The phase of the touch getTouched_Phase2D last asked about.
  static engine::TouchPhase touchPhase;

  // The phase of touch `index`; Canceled when there is no such touch, so a frame without a
  // finger never reads as a tap.
  static engine::TouchPhase getTouched_Phase2D(int index);
  // True when exactly one touch is down, it began this frame, and the nearest 2D collider
  // under it, as the main camera sees it (perspective or orthographic), is `collider`.
  static bool isClicked_2D(const engine::Collider* collider);
};
