#pragma once
// The share drawn by the game itself: the picture is kept in the pictures folder and an in-game
// chooser offers what the platform can do with it: open it (the desktop's opener shows it, a
// browser downloads it), send it by mail, or cancel. The desktop's and the web's share.

#include <memory>

#include "platform/ShareService.h"

namespace engine::platform {

std::shared_ptr<ShareService> MakeInGameShare();

}  // namespace engine::platform
