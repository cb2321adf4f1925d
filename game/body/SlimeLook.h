#pragma once
// How each slime kind feels and looks: the springs of its body, the push strength of the
// touch input, which prepared body and texture tiling the play scene gives it, and the
// stiffer workshop settings of the creation scene. Kinds without a look have no entry.

#include <optional>

#include <glm/glm.hpp>

#include "game/data/SlimeType.h"

namespace body {

// The play scene's look of one kind.
struct PlayLook {
  int body = 0;  // element of the scene's prepared slime bodies
  float springForce = 0.0f;
  float dampingDown = 0.0f;
  float dampingUp = 0.0f;
  float force = 0.0f;  // push strength of the touch input
  glm::vec2 textureScale{1.0f};
  // Intensity the directional light is set to; none leaves the scene's light as it is.
  std::optional<float> lightIntensity;
};

// The workshop's look of one kind.
struct WorkshopLook {
  float springForce = 0.0f;
  float dampingDown = 0.0f;
  float dampingUp = 0.0f;
  float force = 0.0f;
  int material = 0;  // element of the workshop's body materials
  glm::vec2 textureScale{1.0f};
};

// None for Magical, Depth and values outside 0..11.
std::optional<PlayLook> PlayLookOf(SlimeType type);
// None for Magical, Depth, Flare, Glitter and values outside 0..11.
std::optional<WorkshopLook> WorkshopLookOf(SlimeType type);

// The kind a workshop base index (0..7) makes; none for any other index.
std::optional<SlimeType> KindOfBaseIndex(int baseIndex);

// Element of the list of player-made body pictures for a kind (shared by the play scene and
// the catalogue); none for the kinds a player never makes (Magical, Depth, Flare, Glitter).
std::optional<int> UserCreatedTextureIndex(SlimeType type);

}  // namespace body
