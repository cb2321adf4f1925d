// Any bytes as the string table "lang": the reader accepts them with one Chinese and one
// English text per key, or refuses them with a message; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/interface/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LocalizationManager table;
  std::string error;
  if (!table.Parse(text, &error)) {
    if (error.empty() || !table.dic1.empty() || !table.dic2.empty()) std::abort();
    return 0;
  }
  if (table.dic1.size() != table.dic2.size() || table.dic1.empty()) std::abort();
  for (const auto& [key, chinese] : table.dic1)
    if (key.find('\n') != std::string::npos || key.find('=') != std::string::npos || !table.dic2.count(key))
      std::abort();
  return 0;
}
