#pragma once
// GL textures of the pictures drawn, uploaded again when a picture's version changes; a plain
// white texture stands in for a missing or unusable picture.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

class GlTextureCache {
 public:
  GlTextureCache() = default;
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // Needs a current context: makes the white texture.
  void Init();
  // Binds the picture to the active texture unit (white when there is none) and gives its name.
  unsigned Bind(const std::shared_ptr<Texture2D>& texture);
  unsigned white() const { return white_; }
  void PurgeExpired();
  void Release();
  std::size_t size() const { return textures_.size(); }

 private:
  struct GpuTexture {
    std::weak_ptr<Texture2D> texture;
    unsigned id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    TextureWrap wrap = TextureWrap::Repeat;
    bool smooth = true;
  };
  static void Upload(GpuTexture& g, const Texture2D& texture);

  std::unordered_map<const Texture2D*, GpuTexture> textures_;
  unsigned white_ = 0;
};

}  // namespace engine
