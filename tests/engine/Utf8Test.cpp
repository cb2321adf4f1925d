// UTF-8 to code points and back; what is not well-formed is refused whole.
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

namespace {

// What decodes must also encode back to the very same bytes, so each good row checks both
// directions.
TEST(Utf8, DecodesEveryLengthAndRefusesWhatIsNotWellFormed) {
  const struct {
    const char* what;
    std::string bytes;
    // No value means the whole input is refused, even if it begins well: the row that is cut short
    // starts with a valid letter.
    std::optional<std::u32string> decoded;
  } cases[] = {
      {"ascii", "Go", U"Go"},
      {"two, three and four bytes", "\xC3\xA9\xE5\x92\x95\xF0\x9F\x98\x80", U"\u00E9\u5495\U0001F600"},
      {"empty", "", U""},
      {"overlong slash", "\xC0\xAF", std::nullopt},
      {"a surrogate", "\xED\xA0\x80", std::nullopt},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
      {"cut short", "a\xE5\x92", std::nullopt},
      {"a lone continuation", "\x80", std::nullopt},
      {"a lead without its continuation", "\xC3(", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.decoded);
    if (c.decoded) {
      EXPECT_EQ(engine::EncodeUtf8(*c.decoded), c.bytes);
    }
  }
}

// Here nothing is refused: good text stays and each broken byte gets a mark of its own. The
// surrogate's three bytes become three marks, and the ".png" after them is kept.
TEST(Utf8, BrokenBytesOfOutsideNamesAreReplacedForShowing) {
  const std::pair<std::string, std::string> cases[] = {
      {"照片.jpg", "照片.jpg"},
      {"a\xff" "b", "a\uFFFD" "b"},
      {"\xE6\x97", "\uFFFD\uFFFD"},          // cut short
      {"\xC0\xAF", "\uFFFD\uFFFD"},          // overlong
      {"\xED\xA0\x80.png", "\uFFFD\uFFFD\uFFFD.png"},  // a surrogate
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(engine::ReplaceInvalidUtf8(text), shown) << text;
}

}  // namespace
