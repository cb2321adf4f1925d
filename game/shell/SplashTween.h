#pragma once
// What the three splash tween helpers share: the key-value list they hand to the tweens, in
// the order "x", "y", ("z",) "time", "easetype", "delay", "looptype".

#include <glm/glm.hpp>

#include "engine/Tween.h"

namespace splash_tween {

engine::TweenKeys Keys(const glm::vec3& values, bool withZ, float time, engine::EaseType ease, float delay,
                       engine::LoopType loop);

}  // namespace splash_tween
