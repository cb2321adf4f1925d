#pragma once
// The text of the slime file: compact single-line UTF-8 JSON, keys in record order.
// The reader takes any valid JSON of that shape (whitespace, any key order, every standard
// escape, a leading byte-order mark, unknown keys ignored, missing keys left at their
// construction values) and refuses everything else, a key it reads given twice in one object
// too.

#include <stdexcept>
#include <string>
#include <string_view>

#include "game/data/UserSlimes.h"

// Deeper nesting than this (only possible inside unknown keys) is refused, so no input can
// exhaust the stack or the memory of the parser.
inline constexpr int kSlimeFileMaxDepth = 64;

class SlimeFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A missing list is written as [], a missing selected slime (or a missing list entry) as a
// record with its construction values. Text that is not valid UTF-8 is written with U+FFFD in
// its place rather than failing the save.
std::string WriteSlimeFile(const UserSlimes& root);

// Throws SlimeFileError naming what is wrong. The root always has a list (empty when the key
// is missing); the selected slime is absent only when its key is. A string field holding
// null reads as "".
UserSlimes ReadSlimeFile(std::string_view text);
