#pragma once
// The picture scene's own pictures: the camera and gallery icons, and the picture the slime
// wears until the player gives it one. Registered on first use ("ui/icon_camera",
// "ui/icon_gallery", "picture/waiting").

#include <memory>

#include "engine/render/Texture.h"

namespace scenes {

void RegisterPictureArt();
// A fresh copy each time: the slime's picture is the scene's own.
std::shared_ptr<engine::Texture2D> WaitingPicture();

}  // namespace scenes
