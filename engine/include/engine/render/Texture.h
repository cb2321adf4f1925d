#pragma once
// An RGBA8 picture in memory, rows from the top. Renderers upload it again when its
// version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TextureWrap { Repeat, Clamp };

class Texture2D {
 public:
  Texture2D() = default;
  Texture2D(int width, int height, std::string name = {});

  std::string name;
  TextureWrap wrap = TextureWrap::Repeat;
  bool smooth = true;

  int width() const { return width_; }
  int height() const { return height_; }
  // width * height * 4 bytes, row 0 at the top.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& MutablePixels() { return pixels_; }
  void Resize(int width, int height);
  void SetPixel(int x, int y, glm::u8vec4 rgba);
  glm::u8vec4 GetPixel(int x, int y) const;
  void MarkChanged() { ++version_; }
  std::uint64_t version() const { return version_; }

  // Decodes PNG or JPEG bytes; nullptr (and a logged warning) when they are not a picture.
  static std::shared_ptr<Texture2D> Decode(const std::uint8_t* bytes, std::size_t size, std::string name = {});
  static std::shared_ptr<Texture2D> LoadFile(const std::string& path);
  // The picture as PNG bytes; empty on failure.
  std::string EncodePng() const;
  // Writes a PNG, replacing what is at `path` as a whole (crash-safe; a link there is
  // replaced, never written through); false on failure.
  bool SavePng(const std::string& path) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

// A rectangle of a texture shown as a 2D picture.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture2D> texture;
  glm::vec4 rect{0.0f};          // x, y, width, height in texture pixels (y from the bottom)
  glm::vec2 pivot{0.5f, 0.5f};   // 0..1 of the rect
  float pixelsPerUnit = 100.0f;
  glm::vec4 border{0.0f};        // 9-slice borders in pixels: left, bottom, right, top

  // The whole texture as one sprite.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture, float pixelsPerUnit = 100.0f,
                                             std::string name = {});
};

}  // namespace engine
