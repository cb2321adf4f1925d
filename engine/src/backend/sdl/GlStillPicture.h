#pragma once
// The picture of the frame's still part (background and surfaces at rest), kept off-screen
// and copied under each new frame.

#include <glm/glm.hpp>

namespace engine {

class GlStillPicture {
 public:
  GlStillPicture() = default;
  GlStillPicture(const GlStillPicture&) = delete;
  GlStillPicture& operator=(const GlStillPicture&) = delete;

  // Binds the picture's buffer, made `width` x `height` if it is not already; false when
  // none can be made.
  bool BeginDrawing(int width, int height);
  // Copies the picture into `framebuffer` (same size) and leaves that bound, its depths only
  // inside `depthArea` (x, y, width, height). True when the depths came along; otherwise the
  // caller draws them.
  bool CopyTo(unsigned framebuffer, glm::ivec4 depthArea);
  // Off: CopyTo never copies depths (on by default).
  void SetCopyDepths(bool on) { copyDepths_ = on; }
  void Release();

 private:
  unsigned fbo_ = 0, colorTexture_ = 0, colorRb_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  // Whether depths can be copied into the window's buffer: not known until tried.
  enum class DepthCopy { Unknown, Works, Refused } depthCopy_ = DepthCopy::Unknown;
  bool copyDepths_ = true;
};

}  // namespace engine
