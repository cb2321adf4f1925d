#pragma once
// The workshop in which a new slime is made step by step. For now it holds the shared drag
// flag the slime's touch input sets; the wizard's steps join this class.

#include "engine/Component.h"

class MakeSlimes : public engine::Component {
 public:
  // True in a frame in which the pointer drags across the slime and moved; the drag timer
  // fills only while it is set.
  static bool mouseMoving;
};
