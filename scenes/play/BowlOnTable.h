#pragma once
// The bowl on its table and the slime bodies that sit in it, as the play scene shows them.
// The workshop builds the same bowl and body, so a slime looks alike in both.

#include <array>

#include "engine/Scene.h"
#include "game/body/BlobMesh.h"

namespace scenes {

// A slime body's shape and how its surface takes the light.
struct SlimeBodyRecipe {
  const char* name;
  body::BlobShape shape;
  float glossiness;
  float rimStrength;
};

// Body 0 carries the blistered kind, 1 the plain jellies, 2 the liquid ones, 3 the organic
// one (the play scene's kind look picks among them).
extern const std::array<SlimeBodyRecipe, 4> kSlimeBodies;
inline constexpr int kJellyBody = 1;
// Where the bodies sit above the bowl's floor, and their scale there.
inline constexpr glm::vec3 kSlimeSeat{0.0f, 0.52f, 0.0f};
inline constexpr float kSlimeScale = 1.62f;

// The dotted table mat and the glazed bowl on it, at the scene's origin.
void AddBowlOnTable(engine::Scene& scene);
// A body of `recipe` under `parent`: the blob mesh, decoration layer 0 (clear, tiled) over
// body surface 1, a collider the pointer's rays hit and a deformer.
engine::GameObject* AddSlimeBody(engine::GameObject& parent, const SlimeBodyRecipe& recipe, float decorationTiling);

}  // namespace scenes
