#pragma once
// UTF-8 text as code points and back. Decoding refuses what is not well-formed UTF-8
// (overlong forms, surrogates, values past U+10FFFF, cut sequences).

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<std::u32string> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);
void AppendUtf8(std::string& out, char32_t codePoint);
// The text with every byte that breaks UTF-8 replaced by U+FFFD, so an outside name (a
// file's) can be drawn and logged.
std::string ReplaceInvalidUtf8(std::string_view text);

}  // namespace engine
