#include "game/creation/SlimeName.h"

#include "engine/core/Utf8.h"

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

constexpr Range kAllowed[] = {
    {0x0020, 0x007E},  // printable ASCII
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x017F},  // accented Latin letters
    {0x0386, 0x03CE},  // Greek
    {0x0400, 0x045F},  // Cyrillic
    {0x3000, 0x3003},  // ideographic space, comma, full stop
    {0x3041, 0x30FF},  // hiragana and katakana
    {0x4E00, 0x9FFF},  // CJK ideographs
    {0xAC00, 0xD7A3},  // Hangul syllables
    {0xFF01, 0xFF5E},  // fullwidth forms
};

bool Blank(char32_t c) { return c == U' ' || c == 0x3000; }

}  // namespace

bool AllowedInSlimeName(char32_t c) {
  for (const Range& r : kAllowed)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

std::string SlimeNameFromTyped(std::string_view typed) {
  auto chars = engine::DecodeUtf8(typed);
  if (!chars) return {};
  std::size_t begin = 0, end = chars->size();
  while (begin < end && Blank((*chars)[begin])) ++begin;
  while (end > begin && Blank((*chars)[end - 1])) --end;
  return engine::EncodeUtf8(std::u32string_view(*chars).substr(begin, end - begin));
}
