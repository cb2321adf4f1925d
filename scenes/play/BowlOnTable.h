#pragma once
// The bowl on its table and the slime bodies that sit in it, as the play scene shows them.
// The workshop builds the same bowl and body, so a slime looks alike in both.

#include <array>

#include "engine/core/Scene.h"
#include "game/body/BlobMesh.h"
#include "game/body/SlimeLook.h"

class MeshDeformerInput;
namespace engine {
class Camera;
}

namespace scenes {

// How far a squish draws a body, and how much of it. The deformer measures a push's reach in
// its holder's units (a vertex one holder unit from the point gets half the push, a vertex two
// units away a fifth) and springs back in the mesh's own units, while the touch input puts the
// point a fixed 0.1 world units off the surface. So, for a body of a given size in the world:
//   - the holder's scale (kSlimeHolderScale, in world units) sets the pushes' reach: here about
//     the slime's radius, so the surface under the finger gathers into a mound and the far side
//     stays nearly where it was (a reach of twice the radius made the whole jelly lean along);
//   - the body's own scale sets how far a push draws it against its springs (the mesh is the
//     smaller for it, and a pull is a larger share of it) and how slowly it springs back; each
//     prepared body has its own (SlimeBodyRecipe::scale), so the stiff blistered kind is drawn
//     as far as the others and the soft organic one springs back in time;
//   - the set's size (kBowlSetScale: camera, bowl, mat and slime alike, the picture unchanged)
//     sets the slime's size in the world, against the fixed offset of the point. A surface
//     drawn out about as far as that offset pinches into the point and folds over; on a small
//     set the same pull, well under the offset, is a fifth or so of the slime's radius.
inline constexpr float kBowlSetScale = 0.2f;
inline constexpr float kSlimeHolderScale = 0.38f;

// A slime body's shape (radius 1 in the recipe: the body grows it to its size in the world),
// how its surface takes the light, and its own scale under the holder.
struct SlimeBodyRecipe {
  const char* name;
  body::BlobShape shape;
  float glossiness;
  float rimStrength;
  float scale;
};

// Body 0 carries the blistered kind, 1 the plain jellies, 2 the liquid ones, 3 the organic
// one (the play scene's kind look picks among them).
extern const std::array<SlimeBodyRecipe, 4> kSlimeBodies;
inline constexpr int kJellyBody = 1;
// The jelly and liquid bodies' own scale (the others' are in kSlimeBodies).
inline constexpr float kJellyBodyScale = 0.38f;
// Where the bodies' holder sits above the bowl's floor, in the set's units.
inline constexpr glm::vec3 kSlimeSeat{0.0f, 0.52f, 0.0f};
// A body's radius, in the set's units.
inline constexpr float kSlimeRadius = 1.62f;
// Passes of smoothing the bodies' shading normals get (lighting only).
inline constexpr int kSlimeShadingSmoothing = 1;
// Mesh units per unit of a body's recipe, for a body `radius` set units large at its own
// `scale` under the holder: lengths on the body's surface (a ripple) use them.
constexpr float SlimeMeshGrowth(float radius, float scale) {
  return radius * kBowlSetScale / (kSlimeHolderScale * scale);
}

// How steeply the bowl scenes look into the bowl: the camera's height over the slime's centre
// as an angle above the table, seen from the slime. From here the player sees the slime's top
// and the bowl's far wall and floor around it, as one looks into a bowl on a table; much
// steeper, and the dome flattens into a disc.
inline constexpr float kBowlViewElevation = 48.0f;

// Turns `camera` about the level line through `centre` (world, across the view) until it sees
// `centre` from `elevation` degrees above the table, its distance and its aim at that point
// kept: the slime keeps its size and place on screen.
void LookIntoTheBowl(engine::Camera& camera, glm::vec3 centre, float elevation = kBowlViewElevation);

// The dotted table mat and the glazed bowl on it, at the scene's origin, `scale` times their
// usual size in the world.
void AddBowlOnTable(engine::Scene& scene, float scale = 1.0f);
// The object the bowl scenes' bodies sit under: on the bowl's floor, `lift` higher (in the
// set's units), at the holder's scale.
engine::GameObject* AddSlimeHolder(engine::Scene& scene, const char* name, glm::vec3 lift = glm::vec3(0.0f));
// A body of `recipe` under `parent`: the blob mesh, decoration layer 0 (clear, tiled) over
// body surface 1, a collider the pointer's rays hit (the surface as drawn) and a deformer. The
// mesh is `meshGrowth` times the recipe's size and drawn at `scale`.
engine::GameObject* AddSlimeBody(engine::GameObject& parent, const SlimeBodyRecipe& recipe, float decorationTiling,
                                 float meshGrowth, float scale);
// A bowl scene's body of `recipe` under the holder, `radius` set units large, at its own scale.
engine::GameObject* AddBowlSlimeBody(engine::GameObject& holder, const SlimeBodyRecipe& recipe, float decorationTiling,
                                     float radius = kSlimeRadius);

// The springs of `look` on `body`'s deformer and its push strength on `input`: how a scene's
// body squishes before anything dresses it.
void SquishLike(engine::GameObject& body, MeshDeformerInput& input, const body::PlayLook& look);

}  // namespace scenes
