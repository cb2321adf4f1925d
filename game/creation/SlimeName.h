#pragma once
// What a typed slime name may hold. Names show on catalogue cards and in the play scene in the
// game's one font, so only characters that font draws are taken: printable ASCII, accented
// Latin letters, Greek, Cyrillic, kana, Hangul, the common CJK ideographs, fullwidth forms and
// CJK punctuation. Control and formatting characters (direction overrides, zero-width joiners)
// and emoji are refused; a combining accent is taken only joined to the letter before it.

#include <string>
#include <string_view>

// Longest name, in characters (code points): "Sparkly Jellybean" nearly, or 16 ideographs.
inline constexpr int kSlimeNameLimit = 16;

bool AllowedInSlimeName(char32_t codePoint);
// The one character a letter and a combining mark typed after it make, when a name may hold
// it ("e" and U+0301 make "é", "か" and U+3099 make "が"); 0 when they make none.
char32_t JoinedInSlimeName(char32_t letter, char32_t mark);
// The name a typed text gives: blanks (also the ideographic space) cut from both ends. Empty
// when nothing else is left; the wizard then names the slime "User Slime".
std::string SlimeNameFromTyped(std::string_view typed);
