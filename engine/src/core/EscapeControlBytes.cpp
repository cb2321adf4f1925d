/*
 * Rewrites control characters as visible escapes in one pass over the bytes, leaving other bytes,
 * including the rest of UTF-8, as they are.
 */
#include "engine/core/EscapeControlBytes.h"

#include <fmt/format.h>

namespace engine {

std::string EscapeControlBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // 0 at the end of the text, which fails the range test below, so a lone last 0xC2 is copied
    // unchanged.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += fmt::format("\\x{:02X}", byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      // The UTF-8 form of the C1 controls (U+0080 to U+009F), which terminals obey too.
      out += fmt::format("\\u{:04X}", next);
      ++i;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace engine
