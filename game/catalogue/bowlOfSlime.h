#pragma once
// One bowl of the catalogue: a button that shows a slime's picture tinted with its colour,
// with its decoration on top, and opens that slime in the play scene when tapped.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"
#include "game/data/UserSlimeData.h"

class bowlOfSlime : public engine::Component {
 public:
  // Texture pixels per sprite unit of the slime picture and of the decoration picture; an
  // image is sized to its picture at kCanvasUnitsPerSpriteUnit canvas units per sprite unit.
  static constexpr float kSlimePixelsPerUnit = 200.0f;
  static constexpr float kDecorationPixelsPerUnit = 220.0f;
  static constexpr float kCanvasUnitsPerSpriteUnit = 100.0f;

  engine::Ref<engine::Image> slimeImage;
  engine::Ref<engine::Image> decorationImage;
  // The slime's name under the bowl (optional).
  engine::Ref<engine::Text> nameText;
  // The catalogue's own record (shared, not a copy); none until the bowl is filled.
  std::shared_ptr<UserSlimeData> slimeObj;

  // Fills the bowl. Errors are reported as "RestoreSlimeObject"; the bowl stays as far as it
  // was filled.
  void RestoreSlimeObject(std::shared_ptr<UserSlimeData> slime, std::shared_ptr<engine::Texture2D> textureSlime,
                          std::shared_ptr<engine::Texture2D> textureDecoration, bool isDecorationOn);
  // Makes the bowl's slime the selected slime of the slime file and opens the play scene.
  void OnBtnClick();

  const engine::OperationTable& Operations() const override;
};
