#pragma once
// The game's scenes in build order, plus the development scenes at the end.

namespace scenes {

// Registers every scene with the scene manager (once per process).
void RegisterBuildList();

}  // namespace scenes
