#pragma once
// The game's scenes in build order, plus the development scenes at the end.

#include <string_view>

namespace scenes {

// Registers every scene with the scene manager (once per process).
void RegisterBuildList();

// What a scene of the build list is, in a few words for the command line's help; empty for a
// name that is not in the list.
std::string_view SceneSummary(std::string_view name);
// The lab, showcase and other scenes made for development, reached with --scene only.
bool IsDevelopmentScene(std::string_view name);

}  // namespace scenes
