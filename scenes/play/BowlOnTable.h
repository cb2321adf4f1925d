#pragma once
// The bowl on its table and the slime bodies that sit in it, as the play scene shows them.
// The workshop builds the same bowl and body, so a slime looks alike in both.

#include <array>

#include "engine/Scene.h"
#include "game/body/BlobMesh.h"

namespace scenes {

// A slime body's shape (radius 1 in the recipe: the body grows it to its size in the world)
// and how its surface takes the light.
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
// Where the bodies sit above the bowl's floor.
inline constexpr glm::vec3 kSlimeSeat{0.0f, 0.52f, 0.0f};
// A body's radius in the world, and the scale it is drawn at. The deformer measures pushes
// in scaled units and springs back in the mesh's own units, so a small scale on a large mesh
// gives a soft bulge towards the finger, where a large scale on a small mesh of the same size
// pulls the surface into a pinched spike that folds over.
inline constexpr float kSlimeRadius = 1.62f;
inline constexpr float kSlimeScale = 0.2f;
// Passes of smoothing the bodies' shading normals get (lighting only).
inline constexpr int kSlimeShadingSmoothing = 1;
// Mesh units per unit of a body's recipe: lengths on the body's surface (a ripple) use it.
inline constexpr float kSlimeMeshGrowth = kSlimeRadius / kSlimeScale;

// The dotted table mat and the glazed bowl on it, at the scene's origin, `scale` times their
// usual size in the world.
void AddBowlOnTable(engine::Scene& scene, float scale = 1.0f);
// A body of `recipe` under `parent`: the blob mesh, decoration layer 0 (clear, tiled) over
// body surface 1, a collider the pointer's rays hit and a deformer. The mesh is `meshGrowth`
// times the recipe's size and drawn at `scale`; the play scene's by default.
engine::GameObject* AddSlimeBody(engine::GameObject& parent, const SlimeBodyRecipe& recipe, float decorationTiling,
                                 float meshGrowth = kSlimeMeshGrowth, float scale = kSlimeScale);

}  // namespace scenes
