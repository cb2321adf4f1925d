#pragma once
// The bowl on its table and the slime bodies that sit in it, as the play scene shows them.
// The workshop builds the same bowl and body, so a slime looks alike in both.

#include <array>

#include "engine/core/Scene.h"
#include "game/body/BlobMesh.h"
#include "game/body/SlimeLook.h"

class MeshDeformerInput;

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
// How far a squish draws a body. The deformer measures a push's reach in its holder's units
// (a vertex one holder unit from the point gets half the push) and springs back in the mesh's
// own units, while the touch input puts the point a fixed 0.1 world units off the surface. So
//   - the body's own scale (kSlimeScale) sets how fast it springs back, and how far a push of
//     a given reach draws it;
//   - the holder's scale (kSlimeHolderScale, in world units) sets the pushes' reach: here about
//     twice the slime's radius, so the whole jelly leans and swells towards the finger;
//   - the set's size (kBowlSetScale: camera, bowl, mat and slime alike, the picture unchanged)
//     sets the slime's size in the world, against the fixed offset of the point. A surface
//     drawn out about as far as that offset pinches into the point and folds over; on a small
//     set the same pull, well under the offset, is a fifth or so of the slime's radius.
inline constexpr float kBowlSetScale = 0.2f;
inline constexpr float kSlimeHolderScale = 0.7f;
inline constexpr float kSlimeScale = 0.2f;
// Where the bodies' holder sits above the bowl's floor, in the set's units.
inline constexpr glm::vec3 kSlimeSeat{0.0f, 0.52f, 0.0f};
// A body's radius, in the set's units.
inline constexpr float kSlimeRadius = 1.62f;
// Passes of smoothing the bodies' shading normals get (lighting only).
inline constexpr int kSlimeShadingSmoothing = 1;
// Mesh units per unit of the set, and per unit of a body's recipe: lengths on the body's
// surface (a ripple) use them.
inline constexpr float kSlimeMeshPerSetUnit = kBowlSetScale / (kSlimeHolderScale * kSlimeScale);
inline constexpr float kSlimeMeshGrowth = kSlimeRadius * kSlimeMeshPerSetUnit;

// The dotted table mat and the glazed bowl on it, at the scene's origin, `scale` times their
// usual size in the world.
void AddBowlOnTable(engine::Scene& scene, float scale = 1.0f);
// The object the bowl scenes' bodies sit under: on the bowl's floor, `lift` higher (in the
// set's units), at the holder's scale.
engine::GameObject* AddSlimeHolder(engine::Scene& scene, const char* name, glm::vec3 lift = glm::vec3(0.0f));
// A body of `recipe` under `parent`: the blob mesh, decoration layer 0 (clear, tiled) over
// body surface 1, a collider the pointer's rays hit (the surface as drawn) and a deformer. The
// mesh is `meshGrowth` times the recipe's size and drawn at `scale`; the bowl scenes' by
// default.
engine::GameObject* AddSlimeBody(engine::GameObject& parent, const SlimeBodyRecipe& recipe, float decorationTiling,
                                 float meshGrowth = kSlimeMeshGrowth, float scale = kSlimeScale);

// The springs of `look` on `body`'s deformer and its push strength on `input`: how a scene's
// body squishes before anything dresses it.
void SquishLike(engine::GameObject& body, MeshDeformerInput& input, const body::PlayLook& look);

}  // namespace scenes
