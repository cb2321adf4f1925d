/*
 * Keeps one GL texture per picture and hands it out already bound. Bind finds the entry by the
 * picture's address, checks that the address still belongs to the same picture, and goes through
 * Upload only when the version, size, wrap or filter differs from what the entry recorded. Each GL
 * call here works on the current context, so Release has to run while that context still exists.
 */
#include "backend/sdl/GlTextureCache.h"

#include <GLES3/gl3.h>

namespace engine {

void GlTextureCache::Init() {
  if (white_) return;
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

unsigned GlTextureCache::Bind(const std::shared_ptr<Texture2D>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0 ||
      texture->pixels().size() < static_cast<std::size_t>(texture->width()) * texture->height() * 4) {
    // Untextured surfaces draw with plain white, never with whatever was bound before.
    glBindTexture(GL_TEXTURE_2D, white_);
    return white_;
  }
  GpuTexture& g = textures_[texture.get()];
  // A new picture can be allocated at the address of one that died. The weak pointer tells them
  // apart, and the old texture goes before the entry starts afresh.
  if (g.id && g.texture.lock() != texture) {
    glDeleteTextures(1, &g.id);
    g = GpuTexture{};
  }
  if (!g.id) {
    g.texture = texture;
    glGenTextures(1, &g.id);
  }
  glBindTexture(GL_TEXTURE_2D, g.id);
  // A fresh entry has width 0, which no picture that gets this far has, so its first Bind uploads
  // even when the picture's version is 0.
  if (g.version != texture->version() || g.width != texture->width() || g.height != texture->height() ||
      g.wrap != texture->wrap || g.smooth != texture->smooth)
    Upload(g, *texture);
  return g.id;
}

void GlTextureCache::Upload(GpuTexture& g, const Texture2D& texture) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.pixels().data());
  const bool repeat = texture.wrap == TextureWrap::Repeat;
  // Tiled body pictures are seen small and at grazing angles: mipmaps keep them calm.
  if (texture.smooth && repeat) {
    // Built from the level just uploaded, so this has to follow glTexImage2D on each upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.smooth ? GL_LINEAR : GL_NEAREST);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  g.version = texture.version();
  g.width = texture.width();
  g.height = texture.height();
  g.wrap = texture.wrap;
  g.smooth = texture.smooth;
}

// Entries hold their pictures weakly, so a dead picture's texture stays allocated until this runs
// or its address is bound again.
void GlTextureCache::PurgeExpired() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlTextureCache::Release() {
  for (auto& [key, g] : textures_) glDeleteTextures(1, &g.id);
  textures_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

}  // namespace engine
