/*
 * Keeps pictures as RGBA bytes, row after row in one block, and converts them from PNG or JPEG
 * data and to PNG. LoadFile reads a whole file and leaves the checks to Decode, while SavePng
 * writes what EncodePng returns. A picture that cannot be read gives a warning in the log and a
 * null pointer. Sprites are made here too, over a shared texture.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/SafeFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

Texture2D::Texture2D(int width, int height, std::string textureName) : name(std::move(textureName)) {
  Resize(width, height);
}

// The old pixels are not carried over: all become transparent black. Negative sizes count as 0.
void Texture2D::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  ++version_;
}

void Texture2D::SetPixel(int x, int y, glm::u8vec4 rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Four bytes a pixel: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = rgba.r;
  p[1] = rgba.g;
  p[2] = rgba.b;
  p[3] = rgba.a;
}

glm::u8vec4 Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::uint8_t* bytes, std::size_t size, std::string textureName) {
  // stb_image takes the length as an int, so a larger size could not be passed on.
  if (!bytes || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    Log::Warning("Picture: '" + textureName + "' is empty or too large");
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // Only the header is read here, so an oversized picture is refused before its pixels take
  // memory; 8192 x 8192 is exactly the limit and passes.
  if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) || w <= 0 || h <= 0 ||
      static_cast<long long>(w) * h > 64LL * 1024 * 1024) {
    Log::Warning("Picture: '" + textureName + "' could not be read: " +
                 (stbi_failure_reason() ? stbi_failure_reason() : "not a PNG or JPEG picture"));
    return nullptr;
  }
  // Asking for 4 channels gives RGBA whatever the file holds, which the copy below relies on.
  unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
  if (!data) {
    Log::Warning("Picture: '" + textureName + "' could not be read: " +
                 (stbi_failure_reason() ? stbi_failure_reason() : "decoding failed"));
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>(w, h, std::move(textureName));
  std::copy(data, data + static_cast<std::size_t>(w) * h * 4, texture->pixels_.begin());
  stbi_image_free(data);
  return texture;
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Picture: file " + path + " could not be opened");
    return nullptr;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Decode(bytes.data(), bytes.size(), path);
}

std::string Texture2D::EncodePng() const {
  std::string png;
  if (width_ <= 0 || height_ <= 0) return png;
  // stb may hand over the PNG in several pieces, so each is appended.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  // A failed write may leave a part behind; clearing it lets an empty string mean failure to
  // SavePng.
  if (stbi_write_png_to_func(append, &png, width_, height_, 4, pixels_.data(), width_ * 4) == 0) png.clear();
  return png;
}

bool Texture2D::SavePng(const std::string& path) const {
  const std::string png = EncodePng();
  if (png.empty()) return false;
  try {
    WriteFileAtomically(path, png);
    return true;
  } catch (const std::system_error& e) {
    Log::Warning(std::string("Picture: ") + e.what());
    return false;
  }
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, float pixelsPerUnit,
                                            std::string spriteName) {
  auto sprite = std::make_shared<Sprite>();
  // The name and size are taken before `texture` is moved from. Without a texture, rect keeps its
  // default.
  sprite->name = spriteName.empty() && texture ? texture->name : std::move(spriteName);
  if (texture) sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  sprite->texture = std::move(texture);
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

}  // namespace engine
