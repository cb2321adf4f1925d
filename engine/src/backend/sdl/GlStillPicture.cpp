#include "backend/sdl/GlStillPicture.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <SDL.h>

#include <cstring>

namespace engine {
namespace {

bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i)
    if (const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        e && std::strcmp(e, name) == 0)
      return true;
  return false;
}

// Lays the bound buffer out rows from the top, as the window's own buffer is, where the driver
// lets a buffer say so: a software rasterizer then copies the picture into the window row by
// row instead of turning it over with a full-screen draw (a fiftieth of the time on llvmpipe).
void LayOutAsTheWindow() {
  static const auto setParameter = [] {
    return HasExtension("GL_MESA_framebuffer_flip_y")
               ? reinterpret_cast<PFNGLFRAMEBUFFERPARAMETERIMESAPROC>(SDL_GL_GetProcAddress("glFramebufferParameteriMESA"))
               : nullptr;
  }();
  if (setParameter) setParameter(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, 1);
}

}  // namespace

bool GlStillPicture::BeginDrawing(int width, int height) {
  if (fbo_ && width == width_ && height == height_) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
  }
  Release();
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  LayOutAsTheWindow();
  // A software rasterizer copies between buffers of one layout byte for byte, and windows
  // are mostly laid out blue first: in any other layout the copy is a full-screen draw.
  static const bool bgra = HasExtension("GL_EXT_texture_format_BGRA8888");
  if (bgra) {
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
  }
  if (!bgra || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    colorTexture_ = 0;
    glGenRenderbuffers(1, &colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  }
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

bool GlStillPicture::CopyTo(unsigned framebuffer, glm::ivec4 depthArea) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  if (framebuffer == 0) {
    // A browser clears its canvas at the first draw after each frame it shows, and a copy is
    // no draw: without a draw before it the copy would be cleared away. A clear of one pixel
    // (which the copy then covers) is the cheapest draw.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  bool depths = false;
  if (copyDepths_ && depthCopy_ != DepthCopy::Refused && depthArea.z > 0 && depthArea.w > 0) {
    // Depths copy only between buffers of the same depth format, which a window's need not be:
    // asked once (in a browser each question waits for the whole drawing so far).
    const bool ask = depthCopy_ == DepthCopy::Unknown;
    if (ask)
      while (glGetError() != GL_NO_ERROR) {
      }
    // The area as the copy's own rectangle rather than a scissor: a scissored copy is a draw.
    const int x0 = depthArea.x, y0 = depthArea.y, x1 = depthArea.x + depthArea.z, y1 = depthArea.y + depthArea.w;
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    if (ask) depthCopy_ = glGetError() == GL_NO_ERROR ? DepthCopy::Works : DepthCopy::Refused;
    depths = depthCopy_ == DepthCopy::Works;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  return depths;
}

void GlStillPicture::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  GLuint rbs[2] = {colorRb_, depth_};
  glDeleteRenderbuffers(2, rbs);
  fbo_ = colorTexture_ = colorRb_ = depth_ = 0;
  width_ = height_ = 0;
  depthCopy_ = DepthCopy::Unknown;
}

}  // namespace engine
