#pragma once
// A pop-up that hides itself waitTime seconds after each time it is shown.

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

class HidePopUp : public engine::Component {
 public:
  float waitTime = 2.0f;

  void OnEnable() override;

 private:
  engine::Task HideLater();
};
