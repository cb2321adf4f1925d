// Any bytes as typed text (the platform's text input, an input method, a script): the UTF-8
// reader takes them back to the same bytes or refuses them, and the name the workshop keeps
// from them is well-formed, only allowed characters, within the limit, without outer blanks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Utf8.h"
#include "game/creation/SlimeName.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto decoded = engine::DecodeUtf8(text);
  if (decoded && engine::EncodeUtf8(*decoded) != text) std::abort();

  // What the name field lets in: allowed characters up to the limit.
  std::u32string kept;
  if (decoded)
    for (char32_t c : *decoded)
      if (AllowedInSlimeName(c) && kept.size() < static_cast<std::size_t>(kSlimeNameLimit)) kept.push_back(c);
  const std::string name = SlimeNameFromTyped(engine::EncodeUtf8(kept));
  const auto back = engine::DecodeUtf8(name);
  if (!back || back->size() > kept.size()) std::abort();
  if (!back->empty() && (back->front() == U' ' || back->back() == U' ')) std::abort();
  for (char32_t c : *back)
    if (!AllowedInSlimeName(c)) std::abort();
  return 0;
}
