#pragma once
// The home view's slime: once the catalogue has read the slime file, the bowl shows the
// selected slime on the body the play scene gives its kind, dressed as it (its kind's springs
// and push, its picture, and for a slime the player made, its colour and decoration), so it
// looks and squishes as in the play scene. Dressing from the catalogue's read keeps the slime
// file to one read per visit.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "game/data/UserSlimeData.h"

class MeshDeformerInput;
class SelectionScrollView;

class HomeSlime : public engine::Component {
 public:
  static constexpr float kDecorationTiling = 10.0f;

  engine::Ref<SelectionScrollView> catalogue;
  // The prepared bodies, as the play scene's (its kind look's body index picks one): each a
  // mesh renderer with the decoration layer (0) and the surface (1), and a deformer. The
  // chosen one is switched on, the others off.
  std::vector<engine::Ref<engine::GameObject>> bodies;
  engine::Ref<MeshDeformerInput> input;
  // The play scene's body pictures: player-made by kind, ready-made by Id, decorations from 1.
  std::vector<std::shared_ptr<engine::Texture2D>> userCreatedSlimeTextures;
  std::vector<std::shared_ptr<engine::Texture2D>> preDefineSlimeTextures;
  std::vector<std::shared_ptr<engine::Texture2D>> decorationItems;

  // Dresses the kind's body as `slime` (none: a fresh record). Errors are reported as
  // "HomeSlime".
  void Dress(const UserSlimeData* slime);
  // The body shown since the last dressing (none before it, or when it failed to find one).
  engine::GameObject* shownBody() const { return shown_.Get(); }

  void Update() override;

 private:
  bool dressed_ = false;
  engine::Ref<engine::GameObject> shown_;
};
