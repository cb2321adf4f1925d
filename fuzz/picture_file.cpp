// Any bytes as a picture a player brings in: the decoder gives a texture within the asked
// size, or refuses the bytes with a reason; nothing else may happen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::PictureLoad load = engine::PictureFile::Decode(data, size, 512, "fuzz");
  if (!load) {
    if (load.error.empty()) std::abort();
    return 0;
  }
  const engine::Texture2D& t = *load.texture;
  if (t.width() < 1 || t.height() < 1 || std::max(t.width(), t.height()) > 512) std::abort();
  if (t.pixels().size() != static_cast<std::size_t>(t.width()) * t.height() * 4) std::abort();
  return 0;
}
