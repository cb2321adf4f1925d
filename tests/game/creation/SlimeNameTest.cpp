// What a typed slime name may hold and what it gives.
#include "game/creation/SlimeName.h"

#include <gtest/gtest.h>

namespace {

// A combining mark on its own is refused here (0x0301, 0x3099), so such a mark gets into a name
// only by joining the letter before it, which the next test covers. The ideographic space counts
// as allowed, and SlimeNameFromTyped trims it at the ends.
TEST(SlimeName, TakesWhatTheFontDrawsAndRefusesControlFormattingAndEmoji) {
  const struct {
    char32_t c;
    bool allowed;
  } cases[] = {
      {U'A', true},     {U'7', true},    {U' ', true},    {U'~', true},     {U'é', true},     {U'ő', true},
      {U'α', true},     {U'д', true},    {U'あ', true},   {U'ア', true},    {U'咕', true},    {U'가', true},
      {U'Ａ', true},    {U'　', true},   {U'×', false},   {0x7F, false},    {U'\n', false},   {0x202E, false},
      {0x200D, false},  {0x1F600, false}, {0x3400, false}, {0xFFFD, false},  {0x0301, false},  {0x3099, false},
  };
  // The failing code point is printed in hex, since control and formatting characters would not
  // show up as text.
  for (const auto& c : cases) EXPECT_EQ(AllowedInSlimeName(c.c), c.allowed) << std::hex << static_cast<unsigned>(c.c);
}

// A result of 0 means the pair does not join. The mark alone decides nothing: 0x0301 joins e but
// not the digit 1, nor another 0x0301.
TEST(SlimeName, ALetterAndACombiningMarkJoinIntoTheLetterTheFontDraws) {
  const struct {
    char32_t letter, mark, joined;
  } cases[] = {
      {U'e', 0x0301, U'é'}, {U'A', 0x030A, U'Å'}, {U'z', 0x030C, U'ž'}, {U'o', 0x030B, U'ő'},
      {U'и', 0x0306, U'й'}, {U'ι', 0x0308, U'ϊ'}, {U'ϊ', 0x0301, U'ΐ'},  // a joined letter joins again
      {U'か', 0x3099, U'が'}, {U'ハ', 0x309A, U'パ'},
      {U'q', 0x030B, 0},     // no such letter
      {U'e', 0x0323, 0},     // ẹ exists, but the font has no such letters
      {U'1', 0x0301, 0},     {0x0301, 0x0301, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JoinedInSlimeName(c.letter, c.mark), c.joined) << std::hex << static_cast<unsigned>(c.letter) << " "
                                                           << static_cast<unsigned>(c.mark);
}

TEST(SlimeName, BlanksAreCutFromBothEndsOnly) {
  EXPECT_EQ(SlimeNameFromTyped("  Sir Wobble  "), "Sir Wobble");
  // Each ideographic space is three bytes, E3 80 80, so trimming must remove whole characters and
  // not single bytes.
  EXPECT_EQ(SlimeNameFromTyped("\xE3\x80\x80\xE5\x92\x95\xE5\x99\x9C\xE3\x80\x80"), "咕噜");  // ideographic spaces
  EXPECT_EQ(SlimeNameFromTyped("   "), "");
  EXPECT_EQ(SlimeNameFromTyped(""), "");
}

}  // namespace
