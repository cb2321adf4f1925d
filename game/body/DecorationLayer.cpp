/*
 * Shows or hides the decoration picture through the fourth component of the material's colour, 1
 * or 0.
 */
#include "game/body/DecorationLayer.h"

#include "game/data/CheckedElement.h"

void DressDecorationLayer(engine::Material& decoration, const UserSlimeData& slime,
                          const std::vector<std::shared_ptr<engine::Texture2D>>& pictures, const char* listName,
                          float tiling) {
  const glm::vec3 rgb{decoration.color};
  // Returns before the texture and tiling are touched, so those of an earlier call stay on the
  // material.
  if (slime.decorationItem == 0) {
    decoration.color = glm::vec4(rgb, 0.0f);
    return;
  }
  const auto& picture = CheckedElement(pictures, static_cast<long long>(slime.decorationItem) - 1, listName);
  decoration.color = glm::vec4(rgb, 1.0f);
  decoration.mainTexture = picture;
  decoration.mainTextureScale = {tiling, tiling};
}
