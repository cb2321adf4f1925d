#pragma once
// The splash ("Splash", build index 0): the game's name and a slime popping in, for a few
// seconds, before the health notice and the title.

#include "engine/core/Scene.h"

namespace scenes {

// Seconds the splash stays.
inline constexpr int kSplashSeconds = 3;

void BuildSplashScene(engine::Scene& scene);

}  // namespace scenes
