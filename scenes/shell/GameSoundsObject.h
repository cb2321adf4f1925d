#pragma once
// The app-wide sound object: background music and the coin sound (survives scene loads).

#include "engine/core/Scene.h"

namespace scenes {

// Adds it to `scene` unless one exists.
void EnsureGameSounds(engine::Scene& scene);

}  // namespace scenes
