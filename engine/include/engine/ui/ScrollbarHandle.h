#pragma once
// Where a scroll bar's handle sits in its track. The handle's share of the track is the bar's
// size, so a bar that shows a fill (a timer) looks empty at size 0 and full at 1; a tiny size
// still shows a round dot as long as the bar is thick.

#include <optional>

#include <glm/glm.hpp>

namespace engine {

class Scrollbar;

// `track` is x, y, width, height with y up; the longer side is the bar's direction. Value 0
// puts the handle at the left (or bottom), 1 at the right (or top). None when size <= 0.
std::optional<glm::vec4> ScrollbarHandleRect(glm::vec4 track, float size, float value);
std::optional<glm::vec4> ScrollbarHandleRect(glm::vec4 track, const Scrollbar& bar);

}  // namespace engine
