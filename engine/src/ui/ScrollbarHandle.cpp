/*
 * Works out where a scrollbar's handle lies in its track, along the longer side. In a track of 20
 * by 200 at the origin, size 0.25 and value 0.5 give an inset of 3, thickness 14, length 50 and
 * start (200 - 50) * 0.5 = 75.
 */
#include "engine/ui/ScrollbarHandle.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Ui.h"

namespace engine {

std::optional<glm::vec4> ScrollbarHandleRect(glm::vec4 track, float size, float value) {
  if (!(size > 0.0f)) return std::nullopt;  // also NaN
  size = std::min(size, 1.0f);
  // Clamping would let NaN through, so a value that is not finite becomes 0.
  value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  const bool vertical = track.w >= track.z;
  const float along = vertical ? track.w : track.z;
  const float across = vertical ? track.z : track.w;
  const float inset = across * 0.15f;
  const float thickness = across - 2.0f * inset;
  // A tiny size still gives a handle as long as it is thick.
  const float length = std::min(along, std::max(along * size, thickness));
  const float start = (along - length) * value;
  if (vertical) return glm::vec4{track.x + inset, track.y + start, thickness, length};
  return glm::vec4{track.x + start, track.y + inset, length, thickness};
}

std::optional<glm::vec4> ScrollbarHandleRect(glm::vec4 track, const Scrollbar& bar) {
  return ScrollbarHandleRect(track, bar.size, bar.value);
}

}  // namespace engine
