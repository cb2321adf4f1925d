#pragma once
// The sky of the splash and the title: an orthographic camera over a pink-to-blue gradient
// with soft bubbles rising, and a bouncing slime picture with its shadow.

#include <glm/glm.hpp>

#include "engine/render/Renderers.h"
#include "engine/core/Scene.h"

namespace scenes {

// World units: the view is 19.2 high (and 10.8 wide in portrait), centred on the origin.
inline constexpr float kBackdropHalfHeight = 9.6f;

engine::Camera* AddBackdrop(engine::Scene& scene);
// The slime picture `picture` (a sprite's name) `width` wide centred at `at`, popping in after
// `delay` and then gently squashing; returns its holder.
engine::GameObject* AddBouncingSlime(engine::Scene& scene, const char* picture, glm::vec2 at, float width, float delay);
// A world sprite of `sprite` `height` units high (by its picture's height).
engine::GameObject* AddWorldSprite(engine::GameObject& parent, const char* name, const char* sprite, glm::vec3 at,
                                   float height, glm::vec4 color = glm::vec4(1.0f), int sortingOrder = 0);

// An interface element that waits hidden `delay` seconds, then rises `rise` units into its
// place while it fades in.
void RiseIn(engine::GameObject& element, float delay, float rise = 120.0f, float seconds = 0.7f);

}  // namespace scenes
