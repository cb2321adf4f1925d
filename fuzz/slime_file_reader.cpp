// Any bytes handed to the slime-file reader: it either gives a root or refuses with
// SlimeFileError; nothing else may happen (no crash, no other exception, no runaway memory).
// What it reads back must write and read again to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/data/SlimeFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  UserSlimes root;
  try {
    root = ReadSlimeFile(text);
  } catch (const SlimeFileError&) {
    return 0;
  }
  const UserSlimes again = ReadSlimeFile(WriteSlimeFile(root));
  if (again.UserCreatedSlimes->size() != root.UserCreatedSlimes->size()) std::abort();
  for (std::size_t i = 0; i < root.UserCreatedSlimes->size(); ++i) {
    // Names that are not valid UTF-8 cannot come out of the reader, so the copy is exact.
    if (!(*(*again.UserCreatedSlimes)[i] == *(*root.UserCreatedSlimes)[i])) std::abort();
  }
  return 0;
}
