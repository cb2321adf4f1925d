#pragma once
// Pictures of the slimes themselves: the tileable body surface of each kind, the round slime
// picture of each kind, and the tileable decoration layers.

#include <memory>

#include "engine/render/Texture.h"
#include "scenes/art/Painter.h"

namespace art {

inline constexpr int kBodySize = 128;
inline constexpr int kDecorationSize = 128;
inline constexpr int kSlimePictureSize = 160;

// kind 0..11 in stored order.
Painter PaintBody(int kind);
// A jelly blob shaded from the top left, surfaced with `body` (a painted body picture) in
// `tint`, with a white gloss on it, `size` pixels square; the body's pattern keeps its scale
// relative to the blob at every size.
Painter PaintSlimePicture(const Painter& body, int size = kSlimePictureSize, glm::vec3 tint = glm::vec3(1.0f));
// The game's icon, `size` pixels square (16 to 1024): a pink classic slime with sprinkles.
Painter PaintAppIcon(int size);
// k = 1..kDecorationCount.
Painter PaintDecoration(int k);

}  // namespace art
