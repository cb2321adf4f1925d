/*
 * Encodes textures into PNG and JPEG bytes in memory, then patches finished files where a test
 * needs a header an encoder would not write. The stb encoders hand their output to Append, while
 * the progressive one drives libjpeg row by row. The patching functions work on raw offsets of the
 * PNG and JPEG formats, so they rely on the layout the encoders produce. No state is kept between
 * calls.
 */
#include "support/PictureBytes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <jpeglib.h>
#include <stb/stb_image_write.h>

namespace testpictures {

namespace {

// stb_image_write may call this several times for one picture, so it adds to the end; `context`
// must be the byte vector given to the stb call.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Bitwise form of the checksum PNG uses. The mask 0u - (crc & 1u) is all ones when the low bit is
// set and zero otherwise, so the polynomial is mixed in without a branch.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Overwrites bytes that must already exist; the vector does not grow. With two bytes, 0x0102 is
// shifted by 8 and then by 0, storing 01 02.
void PutBigEndian(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
}

}  // namespace

std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = PngBytes(Quarters(8, 8));
  // After the 8-byte signature come the IHDR length at 8 and its type at 12, so width sits at 16
  // and height at 20. The checksum at 29 covers type and data, 4 + 13 = 17 bytes from 12, and must
  // be computed after both sizes are in.
  PutBigEndian(png, 16, width, 4);
  PutBigEndian(png, 20, height, 4);
  PutBigEndian(png, 29, Crc32(&png[12], 17), 4);
  return png;
}

std::vector<std::uint8_t> JpegClaiming(std::uint16_t width, std::uint16_t height) {
  std::vector<std::uint8_t> jpeg = JpegBytes(Quarters(16, 16));
  // Looks for the baseline frame header, FF C0. Two length bytes and one precision byte follow the
  // marker, which puts height at i + 5 and width, second, at i + 7.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      PutBigEndian(jpeg, i + 5, height, 2);
      PutBigEndian(jpeg, i + 7, width, 2);
      break;
    }
  return jpeg;
}

engine::Texture2D Quarters(int width, int height) {
  engine::Texture2D picture(width, height, "quarters");
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Integer halves give the odd column or row to the right or bottom: at width 5, columns 0
      // and 1 are left and 2 to 4 are right.
      const bool right = x >= width / 2, bottom = y >= height / 2;
      picture.SetPixel(x, y, bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft));
    }
  return picture;
}

std::vector<std::uint8_t> PngBytes(const engine::Texture2D& picture) {
  std::vector<std::uint8_t> out;
  stbi_write_png_to_func(Append, &out, picture.width(), picture.height(), 4, picture.pixels().data(),
                         picture.width() * 4);
  return out;
}

std::vector<std::uint8_t> JpegBytes(const engine::Texture2D& picture, int quality) {
  std::vector<std::uint8_t> out;
  stbi_write_jpg_to_func(Append, &out, picture.width(), picture.height(), 4, picture.pixels().data(), quality);
  return out;
}

std::vector<std::uint8_t> ProgressiveJpegBytes(const engine::Texture2D& picture, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  // The standard error manager exits the process on a fatal error, so no call below needs a check.
  cinfo.err = jpeg_std_error(&error);  // a test picture that cannot be written ends the run
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the memory and may replace it as the output grows.
  // Pointer and size are final only after jpeg_finish_compress, and the caller frees the buffer.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(picture.width());
  cinfo.image_height = static_cast<JDIMENSION>(picture.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; quality and progression then
  // adjust the defaults and must follow them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width()) * 3);
  // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the row to
  // copy. Alpha is dropped, as the input has three components.
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int x = 0; x < picture.width(); ++x) {
      const glm::u8vec4 p = picture.GetPixel(x, static_cast<int>(cinfo.next_scanline));
      row[3 * x] = p.r, row[3 * x + 1] = p.g, row[3 * x + 2] = p.b;
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

std::vector<std::size_t> JpegScanStarts(const std::vector<std::uint8_t>& jpeg) {
  std::vector<std::size_t> starts;
  // The stored length counts its own two bytes. A segment at 20 with length 67 adds 68, and the
  // loop's own step lands on 89, just past it.
  for (std::size_t i = 2; i + 3 < jpeg.size(); ++i) {
    if (jpeg[i] != 0xFF) continue;
    const std::uint8_t marker = jpeg[i + 1];
    if (marker == 0xDA) starts.push_back(i);
    // Skip a marker segment's body; inside entropy-coded data 0xFF is followed by 0 or a restart.
    if (marker != 0x00 && marker != 0xFF && (marker < 0xD0 || marker > 0xD9) && marker != 0xDA)
      i += (static_cast<std::size_t>(jpeg[i + 2]) << 8 | jpeg[i + 3]) + 1;
  }
  return starts;
}

std::vector<std::uint8_t> WithExifOrientation(const std::vector<std::uint8_t>& jpeg, int orientation,
                                              bool bigEndian) {
  auto u16 = [&](std::vector<std::uint8_t>& v, unsigned x) {
    if (bigEndian) v.insert(v.end(), {std::uint8_t(x >> 8), std::uint8_t(x)});
    else v.insert(v.end(), {std::uint8_t(x), std::uint8_t(x >> 8)});
  };
  auto u32 = [&](std::vector<std::uint8_t>& v, unsigned x) {
    if (bigEndian) u16(v, x >> 16), u16(v, x & 0xFFFF);
    else u16(v, x & 0xFFFF), u16(v, x >> 16);
  };
  std::vector<std::uint8_t> tiff;
  if (bigEndian) tiff.insert(tiff.end(), {'M', 'M'});
  else tiff.insert(tiff.end(), {'I', 'I'});
  // TIFF header: the number 42, then the offset 8 of the first directory, which directly follows
  // these 8 bytes.
  u16(tiff, 42);
  u32(tiff, 8);
  u16(tiff, 2);  // two entries: something else first, then the orientation
  u16(tiff, 0x010F), u16(tiff, 2), u32(tiff, 4), tiff.insert(tiff.end(), {'c', 'a', 'm', 0});
  // A 16-bit value sits in the first half of the 4-byte value field in either byte order, so the
  // padding comes after it.
  u16(tiff, 0x0112), u16(tiff, 3), u32(tiff, 1), u16(tiff, static_cast<unsigned>(orientation)), u16(tiff, 0);
  u32(tiff, 0);
  std::vector<std::uint8_t> block = {'E', 'x', 'i', 'f', 0, 0};
  block.insert(block.end(), tiff.begin(), tiff.end());
  // The segment length includes its own two bytes: 6 for the Exif prefix, 38 of TIFF and 2 make
  // 46. JPEG stores it high byte first, whatever order the TIFF part uses.
  const std::size_t length = block.size() + 2;
  std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
  out.insert(out.end(), {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)});
  out.insert(out.end(), block.begin(), block.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

// Replaces any earlier content; binary mode keeps newline bytes from being translated.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testpictures
