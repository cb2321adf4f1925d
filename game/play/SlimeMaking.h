#pragma once
// The play scene's controller: reads the selected slime back from the slime file when the
// scene starts and dresses the scene's slime with it. The kind look picks one of the
// prepared bodies and tunes its springs and push strength; a slime made by the player then
// gets its kind's body picture, its colour and its decoration.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/core/Object.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "game/data/UserSlimes.h"

class MeshDeformer;
class MeshDeformerInput;

class SlimeMaking : public engine::Component {
 public:
  static constexpr float kDecorationTiling = 10.0f;

  // The slime file's root as loaded when the scene starts (null when the file gave none).
  std::shared_ptr<UserSlimes> userSlimes;
  // The slime being shown.
  std::shared_ptr<UserSlimeData> selectedSlime;
  // The slime's touch input: the kind look sets its force and hands it to the countdown.
  engine::Ref<MeshDeformerInput> meshDeformerInput;
  // The scene's main light; the kind look may dim it.
  engine::Ref<engine::Light> directionLight;
  // Body pictures of player-made slimes, by kind (Classic, Blistered, HighVoltage, Organic,
  // LiquidMetal, Lava, Slime, LiquidPlastic).
  std::vector<std::shared_ptr<engine::Texture2D>> UserCreatedSlimeTextures;
  // Body pictures of the ready-made slimes, by their Id.
  std::vector<std::shared_ptr<engine::Texture2D>> PreDefineSlimeTextures;
  // Decoration k (k >= 1) is element k - 1.
  std::vector<std::shared_ptr<engine::Texture2D>> DecorationItems;
  // The body in use, chosen by the kind look.
  engine::Ref<engine::GameObject> objSlime;
  // The prepared bodies the kind look chooses among (they start switched off).
  std::vector<engine::Ref<engine::GameObject>> slimeObjects;
  // The camera object the kind look switches on.
  engine::Ref<engine::GameObject> sphereCamera;
  // The deformer of objSlime.
  engine::Ref<MeshDeformer> meshDeformer;
  // objSlime's own materials: element 0 the decoration layer, element 1 the body. Empty when
  // the kind has no look.
  std::vector<std::shared_ptr<engine::Material>> materials;

  // Dresses the slime from selectedSlime. Runs once, when the scene starts.
  void MakeSlime();
  // The body picture of a player-made slime of this kind; nothing for kinds a player never
  // makes.
  void ApplyUserCreatedSlimeTextures(SlimeType type);
  // The play scene's kind look. Errors are caught and reported as "ApplySlimesTypeFactors";
  // what was set before the error stays.
  void ApplySlimesTypeFactors(SlimeType type);

  void Start() override;
  const engine::OperationTable& Operations() const override;

 private:
  void ApplyUserCreatedSlimeTexturesOp(int type) { ApplyUserCreatedSlimeTextures(static_cast<SlimeType>(type)); }
  void ApplySlimesTypeFactorsOp(int type) { ApplySlimesTypeFactors(static_cast<SlimeType>(type)); }
};
