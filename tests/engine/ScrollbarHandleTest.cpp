// Where the scroll bar's handle is drawn: its share of the track is the bar's size, so a fill
// bar at 0 shows nothing.
#include "engine/ui/ScrollbarHandle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct HandleCase {
  const char* what;
  glm::vec4 track;
  float size;
  float value;
  std::optional<glm::vec4> handle;
};

TEST(ScrollbarHandle, FollowsTheSizeAndValueAlongTheLongerSide) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A horizontal 1000 x 100 track: inset 15 across, so the handle is 70 thick.
  const glm::vec4 wide{0.0f, 0.0f, 1000.0f, 100.0f};
  const HandleCase cases[] = {
      {"size 0 is empty", wide, 0.0f, 0.0f, std::nullopt},
      {"a negative size is empty", wide, -0.5f, 0.0f, std::nullopt},
      {"no number is empty", wide, nan, 0.0f, std::nullopt},
      {"a tenth from the left", wide, 0.1f, 0.0f, glm::vec4{0.0f, 15.0f, 100.0f, 70.0f}},
      {"a tenth at the right", wide, 0.1f, 1.0f, glm::vec4{900.0f, 15.0f, 100.0f, 70.0f}},
      {"a fill past 1 stays in the track", wide, 1.025f, 0.0f, glm::vec4{0.0f, 15.0f, 1000.0f, 70.0f}},
      {"a tiny size is a round dot", wide, 0.001f, 0.0f, glm::vec4{0.0f, 15.0f, 70.0f, 70.0f}},
      {"vertical, at the top", {10.0f, 20.0f, 40.0f, 400.0f}, 0.5f, 1.0f, glm::vec4{16.0f, 220.0f, 28.0f, 200.0f}},
      {"vertical, value clamped to the bottom", {10.0f, 20.0f, 40.0f, 400.0f}, 0.25f, -3.0f,
       glm::vec4{16.0f, 20.0f, 28.0f, 100.0f}},
  };
  for (const HandleCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto handle = engine::ScrollbarHandleRect(c.track, c.size, c.value);
    ASSERT_EQ(handle.has_value(), c.handle.has_value());
    if (!handle) continue;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR((*handle)[i], (*c.handle)[i], 1e-3f) << "component " << i;
  }
}

}  // namespace
