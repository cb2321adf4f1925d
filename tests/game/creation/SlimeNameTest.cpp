// What a typed slime name may hold and what it gives.
#include "game/creation/SlimeName.h"

#include <gtest/gtest.h>

namespace {

// Feeds single code points to AllowedInSlimeName and whole typed strings to SlimeNameFromTyped.
// Neither test sets anything up, so they depend on no order between them.
TEST(SlimeName, TakesWhatTheFontDrawsAndRefusesControlFormattingAndEmoji) {
  const struct {
    char32_t c;
    bool allowed;
  } cases[] = {
      {U'A', true},     {U'7', true},    {U' ', true},    {U'~', true},     {U'é', true},     {U'ő', true},
      {U'α', true},     {U'д', true},    {U'あ', true},   {U'ア', true},    {U'咕', true},    {U'가', true},
      {U'Ａ', true},    {U'　', true},   {U'×', false},   {0x7F, false},    {U'\n', false},   {0x202E, false},
      {0x200D, false},  {0x1F600, false}, {0x3400, false}, {0xFFFD, false},
  };
  // The cast lets a char32_t be printed as a number, so a failing case shows its code point in
  // hex.
  for (const auto& c : cases) EXPECT_EQ(AllowedInSlimeName(c.c), c.allowed) << std::hex << static_cast<unsigned>(c.c);
}

TEST(SlimeName, BlanksAreCutFromBothEndsOnly) {
  EXPECT_EQ(SlimeNameFromTyped("  Sir Wobble  "), "Sir Wobble");
  // Each ideographic space is three UTF-8 bytes, so the cut has to take whole characters.
  EXPECT_EQ(SlimeNameFromTyped("\xE3\x80\x80\xE5\x92\x95\xE5\x99\x9C\xE3\x80\x80"), "咕噜");  // ideographic spaces
  EXPECT_EQ(SlimeNameFromTyped("   "), "");
  EXPECT_EQ(SlimeNameFromTyped(""), "");
}

}  // namespace
