#pragma once
// White icons of the menus (tinted by their images): pause, resume, restart, back, the
// speaker with and without sound, a star for rating and a grid for more games.

#include "scenes/art/Painter.h"

namespace art {

Painter PaintPauseIcon();
Painter PaintResumeIcon();
Painter PaintRestartIcon();
Painter PaintBackIcon();
Painter PaintSoundOnIcon();
Painter PaintSoundOffIcon();
Painter PaintStarIcon();
Painter PaintMoreIcon();

}  // namespace art
