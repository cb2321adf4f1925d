#pragma once
// A plain scene for places of the game that are not built yet: it says what will be there,
// so that every scene load works, and offers buttons to the scenes that are built.

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace scenes {

struct SceneLink {
  std::string label;
  std::string scene;
};

engine::SceneBuilder PlaceholderScene(std::string title, std::string whatItWillBe, std::vector<SceneLink> links = {});

}  // namespace scenes
