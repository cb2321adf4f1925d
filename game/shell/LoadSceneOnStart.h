#pragma once
// A scene that stands for another: when it starts it loads `sceneName` (at the end of that
// frame).

#include <string>

#include "engine/core/Component.h"

class LoadSceneOnStart : public engine::Component {
 public:
  std::string sceneName;
  void Start() override;
};
