#pragma once
// The game's own text files (the string table) as built into the binary.

namespace scenes {

// Registers them as the copies used when the asset folder lacks the files.
void RegisterBuiltInAssets();

}  // namespace scenes
