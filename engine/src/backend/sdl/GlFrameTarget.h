#pragma once
// Where a frame is drawn: an off-screen buffer with 4x multisampling on hardware GPUs, or
// straight into the window's back buffer for a software rasterizer, which a copy of every
// frame would cost several milliseconds (and multisampling five times the frame: its
// outlines are smoothed by strips instead, render/SilhouetteFringe.h). Reads the last frame
// back either way.

#include "engine/render/Texture.h"

namespace engine {

class GlFrameTarget {
 public:
  GlFrameTarget() = default;
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;

  // On (default) or off; takes effect with the next frame.
  void SetMultisample(bool on);
  // Makes the target `width` x `height` if it is not already and binds it; false (logged)
  // when no frame buffer can be made.
  bool Begin(int width, int height);
  // A frame has been drawn into the target.
  void MarkDrawn() { haveFrame_ = true; }
  // The last frame, rows from the top; false before the first frame.
  bool ReadPixels(Texture2D& out);
  // Copies the last frame to the window's framebuffer (0); nothing to do when drawing there.
  void BlitToDefault();
  void Release();

  unsigned framebuffer() const { return fbo_; }
  bool multisampled() const { return samples_ > 1; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void FreeBuffers();
  // The single-sampled buffer holding the frame, resolving a multisampled one first.
  unsigned Resolved();

  unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  unsigned resolveFbo_ = 0, resolveRb_ = 0;
  int samples_ = 1;
  bool multisample_ = true;
  bool direct_ = false;
  int width_ = 0, height_ = 0;
  bool haveFrame_ = false;
};

}  // namespace engine
