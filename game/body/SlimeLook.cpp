#include "game/body/SlimeLook.h"

#include <array>

namespace body {

namespace {

// The common look of the plain kinds in the play scene.
const PlayLook kPlain{1, 15.28f, 4.31f, 10.2f, 2.0f, {8.0f, 5.0f}, std::nullopt};

// Indexed by the stored kind number; std::nullopt marks a kind without a look.
const std::array<std::optional<PlayLook>, kSlimeTypeCount> kPlayLooks = {{
    kPlain,                                                    // Classic
    kPlain,                                                    // HighVoltage
    PlayLook{0, 16.8f, 5.5f, 3.0f, 1.8f, {15.0f, 15.0f}, 0.1f},  // Blistered: a dim, lumpy body
    std::nullopt,                                              // Magical
    kPlain,                                                    // Lava
    PlayLook{2, 20.0f, 7.0f, 10.48f, 4.1f, {8.0f, 5.0f}, std::nullopt},   // LiquidPlastic
    std::nullopt,                                              // Depth
    PlayLook{3, 4.2f, 3.0f, 7.5f, 1.0f, {18.0f, 12.0f}, std::nullopt},    // Organic: soft and slow
    PlayLook{2, 40.0f, 4.0f, 9.0f, 7.0f, {18.0f, 12.0f}, std::nullopt},   // LiquidMetal
    PlayLook{2, 33.0f, 7.0f, 3.83f, 7.0f, {18.0f, 10.0f}, std::nullopt},  // Slime
    kPlain,                                                    // Flare
    kPlain,                                                    // Glitter
}};

const std::array<std::optional<WorkshopLook>, kSlimeTypeCount> kWorkshopLooks = {{
    WorkshopLook{32.0f, 1.96f, 4.28f, 12.0f, 0, {2.0f, 2.0f}},   // Classic
    WorkshopLook{30.0f, 3.0f, 7.5f, 5.0f, 3, {3.0f, 3.0f}},      // HighVoltage
    WorkshopLook{75.2f, 5.5f, 3.0f, 5.0f, 0, {3.0f, 3.0f}},      // Blistered
    std::nullopt,                                              // Magical
    WorkshopLook{45.0f, 4.31f, 10.2f, 10.0f, 1, {2.0f, 1.0f}},   // Lava
    WorkshopLook{60.0f, 4.31f, 10.2f, 10.0f, 2, {1.0f, 2.0f}},   // LiquidPlastic
    std::nullopt,                                              // Depth
    WorkshopLook{30.0f, 1.96f, 7.5f, 5.0f, 3, {3.0f, 3.0f}},     // Organic
    WorkshopLook{110.0f, 5.0f, 3.83f, 15.0f, 2, {4.0f, 3.0f}},   // LiquidMetal
    WorkshopLook{90.0f, 5.0f, 3.83f, 15.0f, 2, {4.0f, 2.0f}},    // Slime
    std::nullopt,                                              // Flare: never made in the workshop
    std::nullopt,                                              // Glitter: never made in the workshop
}};

bool IsKnown(SlimeType type) {
  const auto value = static_cast<int>(type);
  return value >= 0 && value < kSlimeTypeCount;
}

}  // namespace

std::optional<PlayLook> PlayLookOf(SlimeType type) {
  if (!IsKnown(type)) return std::nullopt;
  return kPlayLooks[static_cast<int>(type)];
}

std::optional<WorkshopLook> WorkshopLookOf(SlimeType type) {
  if (!IsKnown(type)) return std::nullopt;
  return kWorkshopLooks[static_cast<int>(type)];
}

std::optional<SlimeType> KindOfBaseIndex(int baseIndex) {
  static constexpr std::array<SlimeType, 8> kBases = {
      SlimeType::Classic, SlimeType::Blistered,   SlimeType::HighVoltage, SlimeType::Organic,
      SlimeType::LiquidMetal, SlimeType::Slime, SlimeType::Lava,        SlimeType::LiquidPlastic};
  if (baseIndex < 0 || baseIndex >= static_cast<int>(kBases.size())) return std::nullopt;
  return kBases[baseIndex];
}

std::optional<int> UserCreatedTextureIndex(SlimeType type) {
  switch (type) {
    case SlimeType::Classic: return 0;
    case SlimeType::Blistered: return 1;
    case SlimeType::HighVoltage: return 2;
    case SlimeType::Organic: return 3;
    case SlimeType::LiquidMetal: return 4;
    case SlimeType::Lava: return 5;
    case SlimeType::Slime: return 6;
    case SlimeType::LiquidPlastic: return 7;
    default: return std::nullopt;
  }
}

}  // namespace body
