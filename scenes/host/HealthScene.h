#pragma once
// The scene "health": the health notice every run begins with.

#include <glm/glm.hpp>

#include "engine/core/Scene.h"

namespace scenes {

void BuildHealthScene(engine::Scene& scene);

// The notice panel (title and four lines, texts from the string table) under `canvas`.
engine::GameObject* AddHealthNotice(engine::GameObject& canvas, glm::vec2 anchor, glm::vec2 position);

}  // namespace scenes
