#pragma once
// The title's start button: reports the title to the host when it starts; StartBtn goes to
// the main scene and reports it.

#include "engine/core/Component.h"

class MainMenuBtn : public engine::Component {
 public:
  void StartBtn();

  void Start() override;
  const engine::OperationTable& Operations() const override;
};
