#pragma once
// Pictures a player brings in (camera photos, gallery files): PNG through libpng and JPEG
// through libjpeg-turbo, never through the art decoder, since these bytes come from anywhere.
// Every load is bounded before it costs anything: the file size before it is read, the pixel
// count from the header before it is decoded. The result is turned upright by the photo's
// EXIF orientation and scaled down so that its larger side fits the asked size.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

struct PictureLoad {
  std::shared_ptr<Texture2D> texture;  // null when the picture was refused
  std::string error;                   // why it was refused, for the log and the player
  int storedWidth = 0;                 // as the file stores it, before turning and scaling
  int storedHeight = 0;
  int orientation = 1;                 // EXIF orientation 1..8 (1: as stored)

  explicit operator bool() const { return texture != nullptr; }
};

class PictureFile {
 public:
  // Larger files are refused before a byte is read: a phone photo is 3 to 12 MiB, a
  // 48-megapixel one about 25 MiB.
  static constexpr std::uintmax_t kMaxFileBytes = 40u * 1024u * 1024u;
  // Larger pictures (by their header) are refused before decoding: 8000 x 6000.
  static constexpr std::uint64_t kMaxPixels = 48'000'000;

  // Why a file of `bytes` bytes is refused when it is over kMaxFileBytes (the text every load
  // gives; a platform that hands over no file says the same before it copies one).
  static std::string FileTooLarge(std::uintmax_t bytes);

  // Decodes PNG or JPEG bytes. `maxSide` > 0 scales the picture down (never up) so its
  // larger side is at most that many pixels, keeping its shape; 0 keeps the stored size.
  static PictureLoad Decode(const std::uint8_t* bytes, std::size_t size, int maxSide, std::string name = {});
  // Reads a regular file (its name must be UTF-8) and decodes it as above.
  static PictureLoad Load(const std::string& path, int maxSide);
};

}  // namespace engine
