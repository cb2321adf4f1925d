#pragma once
// The main scene "mainScene": the home view with the selected slime in its bowl, the
// catalogue of slimes behind a loading screen, and the main menu's panels and links. Needs
// the generated art (RegisterGeneratedArt) first.

#include "engine/core/Scene.h"

namespace scenes {

// Rows and headers the catalogue can show at least: the player's slimes take one row for two,
// and the scene holds more rows when the slime file has more slimes.
inline constexpr int kCatalogueRowPool = 1024;
inline constexpr int kCatalogueHeaderPool = 16;

void BuildMainScene(engine::Scene& scene);
// The same with a row pool of this size (benchmarks of very long lists).
void BuildMainScene(engine::Scene& scene, int rowPool);

}  // namespace scenes
