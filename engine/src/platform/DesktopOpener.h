#pragma once
// Hands a web address or a file path to the desktop's opener (xdg-open).

#include <string>

namespace engine::internal {

// One argument, no shell: nothing in `target` can become a command. The child is reaped in
// the background. False when the opener could not start.
bool SpawnDesktopOpener(const std::string& target);

}  // namespace engine::internal
