#pragma once
// A video button whose caption the scene blanks: the label of its first child becomes a
// single space when the button starts.

#include "engine/core/Component.h"

class videoBtnMgr : public engine::Component {
 public:
  void Start() override;
};
