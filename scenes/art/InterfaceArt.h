#pragma once
// Interface pictures: white shapes that the images tint (buttons, panels, handles), the bowl,
// the coin, the home / share / video icons, the age-rating badges and the 3D bowl's glaze.

#include "scenes/art/Painter.h"

namespace art {

// Rounded white rectangle of `size` pixels with corner `radius`, lighter at the top.
Painter PaintRoundedBox(int size, float radius, bool shaded);
Painter PaintCircle(int size);
Painter PaintBowl();
Painter PaintCoin();
Painter PaintHomeIcon();
Painter PaintShareIcon();
Painter PaintVideoIcon();
// The badge of an age rating: a coloured rounded plate with "<rating>+".
Painter PaintAgeBadge(int rating);
Painter PaintBowlSurface();

}  // namespace art
