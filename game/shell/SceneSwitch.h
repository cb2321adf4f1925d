#pragma once
// The splash: turns the sound on, and after `time` seconds hands over to the title (build
// index 1). On a normal run the health notice comes between: it begins when the splash is
// done, and the notice loads the title.

#include "engine/core/Component.h"

class SceneSwitch : public engine::Component {
 public:
  // Seconds the splash stays.
  int time = 3;

  void Awake() override;
  void Start() override;
  // The deferred hand-over.
  void LoadNextScene();

  const engine::OperationTable& Operations() const override;
};
