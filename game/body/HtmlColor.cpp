/*
 * Turns hexadecimal colour codes into float colours, with a fixed fallback and a logged warning
 * when a slime's code does not parse.
 */
#include "game/body/HtmlColor.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/EscapeControlBytes.h"
#include "engine/core/Log.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<glm::vec4> ParseHtmlColor(std::string_view code) {
  if (code.empty() || code.front() != '#') return std::nullopt;
  code.remove_prefix(1);
  const std::size_t n = code.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  // Every digit is checked here, so the -1 of HexDigit cannot reach the sums below.
  for (char c : code)
    if (HexDigit(c) < 0) return std::nullopt;

  // Starting from ones leaves alpha at 1 when only three channels are written.
  glm::vec4 color{1.0f};
  const bool shortForm = n <= 4;
  const std::size_t channels = shortForm ? n : n / 2;
  for (std::size_t i = 0; i < channels; ++i) {
    int value = 0;
    if (shortForm) {
      const int d = HexDigit(code[i]);
      value = d * 16 + d;  // "#F60" is "#FF6600"
    } else {
      // Two digits make one byte: "6F" gives 6 * 16 + 15 = 111, stored as 111 / 255, about 0.435.
      value = HexDigit(code[2 * i]) * 16 + HexDigit(code[2 * i + 1]);
    }
    color[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
  }
  return color;
}

glm::vec4 SlimeColorOfCode(std::string_view colorCode, std::string_view slimeName) {
  // The parser insists on a leading "#", which the record's code lacks, so it is put back here.
  if (auto color = ParseHtmlColor("#" + std::string(colorCode))) return *color;
  engine::Log::Warning(fmt::format("The colour code \"{}\" of slime \"{}\" is not a colour; showing the default colour",
                                   engine::EscapeControlBytes(colorCode), engine::EscapeControlBytes(slimeName)));
  return {1.0f, 111.0f / 255.0f, 111.0f / 255.0f, 1.0f};
}
