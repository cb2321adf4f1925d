#include "backend/sdl/GlFrameTarget.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

void GlFrameTarget::SetMultisample(bool on) {
  multisample_ = on;
  width_ = height_ = 0;
  direct_ = false;
}

void GlFrameTarget::FreeBuffers() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  GLuint rbs[3] = {colorRb_, depthRb_, resolveRb_};
  glDeleteRenderbuffers(3, rbs);
  fbo_ = resolveFbo_ = colorRb_ = depthRb_ = resolveRb_ = 0;
  haveFrame_ = false;
}

bool GlFrameTarget::Begin(int width, int height) {
  if ((fbo_ || direct_) && width == width_ && height == height_) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
  }
  FreeBuffers();
  if (!multisample_) {
    // Pictures are read from the window's back buffer before the swap.
    direct_ = true;
    samples_ = 1;
    width_ = width;
    height_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
  }
  direct_ = false;
  // Edges of the blob and the bowl are smoothed by 4x multisampling where the driver has it
  // in hardware; a software rasterizer would take several times as long per frame.
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  for (int samples : {4, 1}) {
    if (samples > maxSamples && samples > 1) continue;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples > 1) {
      glGenFramebuffers(1, &resolveFbo_);
      glGenRenderbuffers(1, &resolveRb_);
      glBindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb_);
      ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (ok) {
      samples_ = samples;
      width_ = width;
      height_ = height;
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
      return true;
    }
    FreeBuffers();
  }
  Log::Error("Renderer: no frame buffer of " + std::to_string(width) + "x" + std::to_string(height) + " can be made");
  return false;
}

unsigned GlFrameTarget::Resolved() {
  if (samples_ <= 1) return fbo_;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  return resolveFbo_;
}

bool GlFrameTarget::ReadPixels(Texture2D& out) {
  if (!haveFrame_) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Resolved());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  out.Resize(width_, height_);
  std::vector<std::uint8_t>& pixels = out.MutablePixels();
  pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL hands rows bottom first; pictures keep the top row first.
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> swap(row);
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = pixels.data() + y * row;
    std::uint8_t* b = pixels.data() + (height_ - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  // The frame is opaque, whatever the blended layers left in the alpha channel.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  out.MarkChanged();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

void GlFrameTarget::BlitToDefault() {
  if (!haveFrame_ || direct_) return;
  glDisable(GL_SCISSOR_TEST);
  // A multisampled blit to the window would need identical formats, which the window's
  // buffer need not have: resolve first.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Resolved());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void GlFrameTarget::Release() {
  FreeBuffers();
  width_ = height_ = 0;
}

}  // namespace engine
