/*
 * Turns a slime kind into its title word by indexing a fixed table of names.
 */
#include "game/data/SlimeType.h"

#include <array>
#include <string_view>

namespace {
// Entry order must follow the enum's numbers: Lava is 4, so it takes the fifth name.
constexpr std::array<std::string_view, kSlimeTypeCount> kNames = {
    "Classic", "HighVoltage", "Blistered", "Magical", "Lava",  "LiquidPlastic",
    "Depth",   "Organic",     "LiquidMetal", "Slime", "Flare", "Glitter",
};
}  // namespace

std::string SlimeTypeName(SlimeType type) {
  const auto value = static_cast<std::int32_t>(type);
  if (value >= 0 && value < kSlimeTypeCount) return std::string(kNames[static_cast<std::size_t>(value)]);
  return std::to_string(value);
}
