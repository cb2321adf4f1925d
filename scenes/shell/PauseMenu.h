#pragma once
// The pause button and the pause pop-up, for any scene a player may want to pause.
//
// "RewardedVideoCaller" stands where the camera is: child 0 is the pause button (a sprite
// with a click detector, drawn and hit under that camera), child 1 a small badge shown
// while the game is muted, child 2 the pop-up (its own canvas, carrying Paused_Menu). The
// holder also carries the back key's PauseOnBackKey.

#include <glm/glm.hpp>

#include "engine/render/Renderers.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"

namespace scenes {

// `buttonAt` is the button's centre in units of `canvas`, from the middle of its top edge
// (x to the right, y down); `buttonSize` its width in those units. The button keeps that
// place on every screen shape. Returns the pop-up.
engine::GameObject* AddPauseMenu(engine::Scene& scene, engine::Camera& camera, engine::Canvas& canvas,
                                 glm::vec2 buttonAt, float buttonSize = 150.0f);

}  // namespace scenes
