#pragma once
// The twelve slime kinds. Stored in the slime file as their integer value; the names are
// shown to the player in catalogue titles ("Lava Slimes").

#include <cstdint>
#include <string>

enum class SlimeType : std::int32_t {
  Classic = 0,
  HighVoltage = 1,
  Blistered = 2,
  Magical = 3,
  Lava = 4,
  LiquidPlastic = 5,
  Depth = 6,
  Organic = 7,
  LiquidMetal = 8,
  Slime = 9,
  Flare = 10,
  Glitter = 11,
};

inline constexpr int kSlimeTypeCount = 12;

// The kind's name as the player reads it; a value outside the twelve kinds (a file not written
// by the game) gives its decimal number, so a title never shows garbage.
std::string SlimeTypeName(SlimeType type);
