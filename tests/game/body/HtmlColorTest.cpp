// Colour codes as the slime records keep them.
#include <gtest/gtest.h>

#include "game/body/HtmlColor.h"

namespace {

// Runs ParseHtmlColor over a table of codes and checks either the refusal or the four channels
// against the row.
TEST(HtmlColor, ParsesTheFourHexFormsAndRefusesEverythingElse) {
  struct Row {
    const char* code;
    std::optional<glm::u8vec4> expected;
  };
  // A short form doubles each digit, so the 8 in #F608 becomes 0x88, 136; a code without alpha is
  // opaque.
  const Row rows[] = {
      {"#FF6F6FFF", glm::u8vec4(255, 111, 111, 255)}, {"#ff6f6f80", glm::u8vec4(255, 111, 111, 128)},
      {"#6FA8FF", glm::u8vec4(111, 168, 255, 255)},   {"#F60", glm::u8vec4(255, 102, 0, 255)},
      {"#F608", glm::u8vec4(255, 102, 0, 136)},       {"FF6F6FFF", std::nullopt},
      {"#", std::nullopt},                            {"#FF6F6", std::nullopt},
      {"#GG0000", std::nullopt},                      {"#FF6F6FFF00", std::nullopt},
      {"", std::nullopt},                             {"# FF6F6F", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    const auto color = ParseHtmlColor(row.code);
    ASSERT_EQ(color.has_value(), row.expected.has_value());
    if (!color) continue;
    // Alpha 0x80 is 128/255 as a float; times 255 it may land just under 128, and the cast alone
    // would cut that to 127.
    EXPECT_EQ(glm::u8vec4(glm::round(*color * 255.0f)), *row.expected);
  }
}

}  // namespace
