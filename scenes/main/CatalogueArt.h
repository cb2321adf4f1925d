#pragma once
// Pictures of the main scene, made from the generated art on first use:
//   textures "catalogue/decoration/<k>"  decoration k on the round slime of a bowl picture,
//                                        sized so that at the bowl's pixels per unit it
//                                        covers the slime picture exactly (k = 1..6)
//   sprites  "loading/<i>"                the loading animation's frames (i = 0..kLoadingFrames-1)

#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace scenes {

inline constexpr int kLoadingFrames = 8;

// Element k - 1 is decoration k's bowl picture.
std::vector<std::shared_ptr<engine::Texture2D>> CatalogueDecorationPictures();
std::vector<std::shared_ptr<engine::Sprite>> LoadingFrames();

}  // namespace scenes
