#pragma once
// Whether the pointer moved while dragging across a slime this frame. The slime's touch input
// sets and clears it; the workshop reads it (as `MakeSlimes::mouseMoving`) to fill its drag
// timer. Process-wide, false at start.

struct SlimePointer {
  static inline bool moving = false;
};
