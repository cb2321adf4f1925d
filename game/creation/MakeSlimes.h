#pragma once
// The workshop in which a new slime is made step by step. It holds the shared drag flag the
// slime's touch input sets, and the workshop's kind look: the base the player picks becomes
// the slime's kind, which sets the body's springs, the push strength and the body material.
// The wizard's steps join this class.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "game/data/UserSlimeData.h"

class MeshDeformer;
class MeshDeformerInput;

class MakeSlimes : public engine::Component {
 public:
  // True in a frame in which the pointer drags across the slime and moved; the drag timer
  // fills only while it is set.
  static bool mouseMoving;

  // The workshop's one slime body; its renderer's material 1 is the body surface.
  engine::Ref<engine::GameObject> slimeObject;
  // The deformer on slimeObject.
  engine::Ref<MeshDeformer> meshDeformer;
  // The scene's touch input.
  engine::Ref<MeshDeformerInput> meshDeformerInput;
  // Body materials by the kind look's material number (0 to 3 used).
  std::vector<std::shared_ptr<engine::Material>> slimeMaterials;
  // The record being built.
  std::shared_ptr<UserSlimeData> slime;

  // The workshop's kind look: springs, push strength, body material and its tiling. Kinds the
  // workshop never makes (Magical, Depth, Flare, Glitter, or no kind) change nothing. It needs
  // the scene content above and throws when a piece is missing.
  void ApplySlimesTypeFactors(SlimeType type);
  // The kind of the base index the player picked (0 to 7); any other index keeps the kind.
  void AssignSlimeType(int type);

  const engine::OperationTable& Operations() const override;

 private:
  void ApplySlimesTypeFactorsOp(int type) { ApplySlimesTypeFactors(static_cast<SlimeType>(type)); }
};
