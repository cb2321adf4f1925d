/*
 * Flattens a splash helper's fields into the name and value pairs from which PlayTween makes its
 * tween arguments.
 */
#include "game/shell/SplashTweenHelper.h"

namespace splash_tween {

engine::TweenKeys Keys(const glm::vec3& values, bool withZ, float time, engine::EaseType ease, float delay,
                       engine::LoopType loop) {
  engine::TweenKeys keys;
  // Seven entries with "z", six without, so the list never regrows.
  keys.reserve(7);
  keys.emplace_back("x", values.x);
  keys.emplace_back("y", values.y);
  if (withZ) keys.emplace_back("z", values.z);
  keys.emplace_back("time", time);
  keys.emplace_back("easetype", ease);
  keys.emplace_back("delay", delay);
  keys.emplace_back("looptype", loop);
  return keys;
}

}  // namespace splash_tween
