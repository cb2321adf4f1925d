#include "engine/render/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fmt/format.h>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "engine/core/Utf8.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb_image_resize.h>

namespace engine {

namespace {

// A decoded picture before it becomes a texture: RGBA rows from the top.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// libjpeg-turbo's own memory for one decode (a progressive picture keeps all of its
// coefficients): enough for the largest picture let in, and no more.
constexpr long kJpegMemoryLimit = 400L * 1024 * 1024;
// A progressive JPEG can repeat scans without end, each one a pass over the whole picture.
constexpr int kJpegScanLimit = 200;

bool TooManyPixels(std::uint64_t width, std::uint64_t height) {
  return width == 0 || height == 0 || width * height > PictureFile::kMaxPixels;
}

std::string SizeRefusal(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0) return "the picture has no pixels";
  return fmt::format("the picture is too large ({} x {} pixels; at most {} megapixels)", width, height,
                     PictureFile::kMaxPixels / 1'000'000);
}

// ---- EXIF orientation, from a JPEG's APP1 block. Any inconsistency reads as "as stored".

int ReadExifOrientation(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (size < 6 + 8 || std::memcmp(data, kExif, 6) != 0) return 1;
  const std::uint8_t* tiff = data + 6;
  const std::size_t n = size - 6;
  bool little;
  if (tiff[0] == 'I' && tiff[1] == 'I') little = true;
  else if (tiff[0] == 'M' && tiff[1] == 'M') little = false;
  else return 1;
  auto u16 = [&](std::size_t at) -> std::uint32_t {
    return little ? tiff[at] | (tiff[at + 1] << 8) : (tiff[at] << 8) | tiff[at + 1];
  };
  auto u32 = [&](std::size_t at) -> std::uint32_t {
    return little ? u16(at) | (u16(at + 2) << 16) : (u16(at) << 16) | u16(at + 2);
  };
  if (u16(2) != 42) return 1;
  const std::uint32_t ifd = u32(4);
  if (ifd > n - 2 || ifd < 8) return 1;
  const std::uint32_t entries = u16(ifd);
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::size_t entry = ifd + 2 + static_cast<std::size_t>(i) * 12;
    if (entry + 12 > n) return 1;
    if (u16(entry) != 0x0112) continue;
    // Type SHORT, one value, stored in the first two bytes of the value field.
    if (u16(entry + 2) != 3 || u32(entry + 4) != 1) return 1;
    const std::uint32_t value = u16(entry + 8);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

// Turns stored pixels upright. Orientations 5 to 8 swap width and height.
Pixels Orient(const Pixels& in, int orientation) {
  if (orientation <= 1 || orientation > 8) return in;
  const int w = in.width, h = in.height;
  const bool swap = orientation >= 5;
  Pixels out;
  out.width = swap ? h : w;
  out.height = swap ? w : h;
  out.rgba.resize(in.rgba.size());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y; sy = x; break;
        case 6: sx = y; sy = h - 1 - x; break;
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;
        case 8: sx = w - 1 - y; sy = x; break;
      }
      std::memcpy(&out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4],
                  &in.rgba[(static_cast<std::size_t>(sy) * w + sx) * 4], 4);
    }
  return out;
}

// ---- PNG, through libpng's simplified reader (it keeps its own error recovery).

bool DecodePng(const std::uint8_t* bytes, std::size_t size, Pixels& out, PictureLoad& load) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) {
    load.error = fmt::format("the PNG picture is damaged ({})", image.message);
    return false;
  }
  load.storedWidth = static_cast<int>(std::min<png_uint_32>(image.width, INT32_MAX));
  load.storedHeight = static_cast<int>(std::min<png_uint_32>(image.height, INT32_MAX));
  if (TooManyPixels(image.width, image.height)) {
    load.error = SizeRefusal(image.width, image.height);
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    load.error = fmt::format("the PNG picture is damaged ({})", image.message);
    png_image_free(&image);
    return false;
  }
  png_image_free(&image);
  return true;
}

// ---- JPEG, through libjpeg-turbo. Its errors jump back here; nothing with a destructor is
// made between the jump's set-up and the decode's end.

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  int warnings;
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, error->message);
  std::longjmp(error->jump, 1);
}

void JpegMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  auto* error = reinterpret_cast<JpegError*>(cinfo->err);
  ++error->warnings;
  // Warnings that mean picture data is missing (libjpeg would paint grey blocks over it)
  // refuse the picture; the others (odd markers, stray bytes) leave it whole.
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
      JpegFail(cinfo);
    default:
      break;
  }
}

void JpegProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kJpegScanLimit) {
    auto* error = reinterpret_cast<JpegError*>(cinfo->err);
    std::snprintf(error->message, sizeof error->message, "more than %d scans", kJpegScanLimit);
    std::longjmp(error->jump, 1);
  }
}

// The smallest libjpeg scale (n / 8) whose result still covers `maxSide`, so that the
// decoder itself does most of the shrinking and stb's resize only the last step.
unsigned JpegScaleNumerator(unsigned width, unsigned height, int maxSide) {
  if (maxSide <= 0) return 8;
  const unsigned larger = std::max(width, height);
  for (unsigned n = 1; n < 8; ++n)
    if ((larger * n + 7) / 8 >= static_cast<unsigned>(maxSide)) return n;
  return 8;
}

// Plain-data outcome of the guarded part, so the jump never skips a destructor.
struct JpegOutcome {
  bool ok;
  unsigned storedWidth, storedHeight;
  bool tooLarge;
  int orientation;
};

// Everything it hands back goes through pointers: locals changed after setjmp are lost
// when libjpeg jumps back.
void DecodeJpegGuarded(const std::uint8_t* bytes, std::size_t size, int maxSide, std::vector<std::uint8_t>* rgba,
                       int* outWidth, int* outHeight, JpegError* error, JpegOutcome* outcome) {
  *outcome = JpegOutcome{false, 0, 0, false, 1};
  jpeg_decompress_struct cinfo;
  jpeg_progress_mgr progress;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&error->manager);
  error->manager.error_exit = JpegFail;
  error->manager.emit_message = JpegMessage;
  error->message[0] = '\0';
  error->warnings = 0;
  JSAMPROW row = nullptr;
  std::uint8_t* volatile cmyk = nullptr;
  if (setjmp(error->jump)) {
    std::free(cmyk);
    jpeg_destroy_decompress(&cinfo);
    return;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kJpegMemoryLimit;
  progress.progress_monitor = JpegProgress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, bytes, static_cast<unsigned long>(size));
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  outcome->storedWidth = cinfo.image_width;
  outcome->storedHeight = cinfo.image_height;
  if (TooManyPixels(cinfo.image_width, cinfo.image_height)) {
    outcome->tooLarge = true;
    jpeg_destroy_decompress(&cinfo);
    return;
  }
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1) {
      const int orientation = ReadExifOrientation(m->data, m->data_length);
      if (orientation != 1) {
        outcome->orientation = orientation;
        break;
      }
    }
  const bool inkColours = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = inkColours ? JCS_CMYK : JCS_EXT_RGBA;
  cinfo.scale_num = JpegScaleNumerator(cinfo.image_width, cinfo.image_height, maxSide);
  cinfo.scale_denom = 8;
  jpeg_start_decompress(&cinfo);
  const std::size_t w = cinfo.output_width, h = cinfo.output_height;
  *outWidth = static_cast<int>(w);
  *outHeight = static_cast<int>(h);
  rgba->resize(w * h * 4);
  if (inkColours) cmyk = static_cast<std::uint8_t*>(std::malloc(w * 4));
  while (cinfo.output_scanline < cinfo.output_height) {
    std::uint8_t* target = rgba->data() + static_cast<std::size_t>(cinfo.output_scanline) * w * 4;
    row = inkColours ? static_cast<std::uint8_t*>(cmyk) : target;
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (inkColours) {
      // Adobe's CMYK JPEGs store the inks inverted: each channel already is 255 - ink.
      for (std::size_t x = 0; x < w; ++x) {
        const unsigned k = cmyk[x * 4 + 3];
        for (int c = 0; c < 3; ++c) target[x * 4 + c] = static_cast<std::uint8_t>(cmyk[x * 4 + c] * k / 255);
        target[x * 4 + 3] = 255;
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  std::free(cmyk);
  jpeg_destroy_decompress(&cinfo);
  outcome->ok = true;
}

bool DecodeJpeg(const std::uint8_t* bytes, std::size_t size, int maxSide, Pixels& out, PictureLoad& load) {
  JpegError error;
  JpegOutcome outcome;
  DecodeJpegGuarded(bytes, size, maxSide, &out.rgba, &out.width, &out.height, &error, &outcome);
  load.storedWidth = static_cast<int>(outcome.storedWidth);
  load.storedHeight = static_cast<int>(outcome.storedHeight);
  load.orientation = outcome.orientation;
  if (outcome.tooLarge) {
    load.error = SizeRefusal(outcome.storedWidth, outcome.storedHeight);
    return false;
  }
  if (!outcome.ok) {
    load.error = fmt::format("the JPEG picture is damaged ({})", error.message[0] ? error.message : "unreadable");
    return false;
  }
  return true;
}

// Larger side at most `maxSide`, shape kept, never below one pixel.
void ScaleDown(Pixels& pixels, int maxSide) {
  const int larger = std::max(pixels.width, pixels.height);
  if (maxSide <= 0 || larger <= maxSide) return;
  const double f = static_cast<double>(maxSide) / larger;
  const int w = std::clamp(static_cast<int>(pixels.width * f + 0.5), 1, maxSide);
  const int h = std::clamp(static_cast<int>(pixels.height * f + 0.5), 1, maxSide);
  std::vector<std::uint8_t> scaled(static_cast<std::size_t>(w) * h * 4);
  stbir_resize_uint8_srgb(pixels.rgba.data(), pixels.width, pixels.height, 0, scaled.data(), w, h, 0, 4, 3, 0);
  pixels.width = w;
  pixels.height = h;
  pixels.rgba = std::move(scaled);
}

bool HasPrefix(const std::uint8_t* bytes, std::size_t size, std::initializer_list<std::uint8_t> prefix) {
  return size >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes);
}

// The file's bytes when it is a regular file within the size cap; `error` says why not.
bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  // Non-blocking open: a named pipe in the gallery must never hold the frame.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = fmt::format("the file cannot be opened ({})", std::strerror(errno));
    return false;
  }
  struct stat info {};
  bool ok = false;
  if (::fstat(fd, &info) != 0) {
    error = fmt::format("the file cannot be read ({})", std::strerror(errno));
  } else if (!S_ISREG(info.st_mode)) {
    error = "it is not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > PictureFile::kMaxFileBytes) {
    error = PictureFile::FileTooLarge(static_cast<std::uintmax_t>(info.st_size));
  } else {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    ok = true;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? fmt::format("the file cannot be read ({})", std::strerror(errno)) : "the file got shorter";
        ok = false;
        break;
      }
      got += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

PictureLoad PictureFile::Decode(const std::uint8_t* bytes, std::size_t size, int maxSide, std::string name) {
  PictureLoad load;
  Pixels pixels;
  if (!bytes || size == 0) {
    load.error = "the file is empty";
    return load;
  }
  bool decoded;
  if (HasPrefix(bytes, size, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) {
    decoded = DecodePng(bytes, size, pixels, load);
  } else if (HasPrefix(bytes, size, {0xFF, 0xD8, 0xFF})) {
    decoded = DecodeJpeg(bytes, size, maxSide, pixels, load);
  } else {
    load.error = size < 8 ? "the file is too short to be a picture" : "it is not a PNG or JPEG picture";
    return load;
  }
  if (!decoded) return load;
  // Scaling before turning: the turn then moves only the small picture's pixels.
  ScaleDown(pixels, maxSide);
  pixels = Orient(pixels, load.orientation);
  load.texture = std::make_shared<Texture2D>(pixels.width, pixels.height, std::move(name));
  load.texture->MutablePixels() = std::move(pixels.rgba);
  load.texture->MarkChanged();
  return load;
}

std::string PictureFile::FileTooLarge(std::uintmax_t bytes) {
  // Rounded up: a file a byte over the cap is not "40 MiB; at most 40 MiB".
  constexpr std::uintmax_t kMiB = 1024 * 1024;
  return fmt::format("the file is too large ({} MiB; at most {} MiB)", bytes / kMiB + (bytes % kMiB != 0),
                     kMaxFileBytes / kMiB);
}

PictureLoad PictureFile::Load(const std::string& path, int maxSide) {
  PictureLoad load;
  if (!DecodeUtf8(path)) {
    load.error = "its name is not valid UTF-8 text";
    return load;
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadWhole(path, bytes, load.error)) return load;
  return Decode(bytes.data(), bytes.size(), maxSide, path);
}

}  // namespace engine
