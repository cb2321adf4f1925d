#pragma once
// A plain scene for places of the game that are not built yet: it says what will be there,
// so that every scene load works.

#include <string>

#include "engine/Scene.h"

namespace scenes {

engine::SceneBuilder PlaceholderScene(std::string title, std::string whatItWillBe);

}  // namespace scenes
