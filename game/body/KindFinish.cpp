/*
 * Looks up four fixed surface values by slime type and copies them onto a material, leaving the
 * material alone for a type without an entry.
 */
#include "game/body/KindFinish.h"

std::optional<KindFinish> KindFinishOf(SlimeType type) {
  switch (type) {
    // The values are positional, in the field order glossiness, rimStrength, metallic, sparkle;
    // reordering the struct would silently change every row.
    case SlimeType::Classic: return KindFinish{0.75f, 0.45f, 0.0f, 0.0f};
    case SlimeType::HighVoltage: return KindFinish{0.8f, 0.6f, 0.0f, 0.0f};
    case SlimeType::Blistered: return KindFinish{0.25f, 0.3f, 0.0f, 0.0f};
    case SlimeType::Lava: return KindFinish{0.7f, 0.55f, 0.0f, 0.0f};
    case SlimeType::LiquidPlastic: return KindFinish{0.95f, 0.35f, 0.0f, 0.0f};
    case SlimeType::Organic: return KindFinish{0.3f, 0.3f, 0.0f, 0.0f};
    case SlimeType::LiquidMetal: return KindFinish{0.9f, 0.5f, 1.0f, 0.0f};
    case SlimeType::Slime: return KindFinish{0.9f, 0.6f, 0.0f, 0.0f};
    case SlimeType::Flare: return KindFinish{0.7f, 0.7f, 0.0f, 0.0f};
    case SlimeType::Glitter: return KindFinish{0.7f, 0.45f, 0.0f, 1.0f};
    default: return std::nullopt;
  }
}

void ApplyKindFinish(SlimeType type, engine::Material& body) {
  const auto finish = KindFinishOf(type);
  // Returning here keeps whatever four values the material already had.
  if (!finish) return;
  body.glossiness = finish->glossiness;
  body.rimStrength = finish->rimStrength;
  body.metallic = finish->metallic;
  body.sparkle = finish->sparkle;
}
