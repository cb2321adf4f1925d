#pragma once
// Picture files made in memory for tests: PNG and JPEG bytes of a texture, an EXIF
// orientation block put into a JPEG, and a picture whose four quarters have four colours
// (so a turn or a flip shows where each corner went).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace testpictures {

inline const glm::u8vec4 kTopLeft{230, 20, 20, 255};
inline const glm::u8vec4 kTopRight{20, 200, 20, 255};
inline const glm::u8vec4 kBottomLeft{20, 20, 230, 255};
inline const glm::u8vec4 kBottomRight{240, 240, 240, 255};

engine::Texture2D Quarters(int width, int height);
std::vector<std::uint8_t> PngBytes(const engine::Texture2D& picture);
std::vector<std::uint8_t> JpegBytes(const engine::Texture2D& picture, int quality = 90);
// A progressive JPEG (libjpeg's usual scans: the coarse picture first, then its detail).
std::vector<std::uint8_t> ProgressiveJpegBytes(const engine::Texture2D& picture, int quality = 90);
// Where each scan (its start-of-scan marker) begins in a JPEG.
std::vector<std::size_t> JpegScanStarts(const std::vector<std::uint8_t>& jpeg);
// The JPEG with an APP1 "Exif" block right after its start marker, carrying `orientation`.
std::vector<std::uint8_t> WithExifOrientation(const std::vector<std::uint8_t>& jpeg, int orientation,
                                              bool bigEndian = false);
// A small picture whose header claims another size (a PNG's checksum mended, so only the
// size is wrong).
std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height);
std::vector<std::uint8_t> JpegClaiming(std::uint16_t width, std::uint16_t height);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace testpictures
