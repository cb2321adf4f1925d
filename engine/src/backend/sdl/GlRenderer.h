#pragma once
// Draws the loaded scenes with OpenGL ES 3.0: a gradient background, then what the draw list
// gives (lit meshes, opaque ones first, then blended layers and world sprites), then every
// canvas of the interface and the current toast. Without multisampling the opaque meshes'
// outlines are smoothed after them, in the still picture and over it.

#include <chrono>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "backend/sdl/GlFrameTarget.h"
#include "backend/sdl/GlInterface.h"
#include "backend/sdl/GlMeshCache.h"
#include "backend/sdl/GlPrograms.h"
#include "backend/sdl/GlQuadBatch.h"
#include "backend/sdl/GlStillPicture.h"
#include "backend/sdl/GlTextureCache.h"
#include "backend/sdl/TextCache.h"
#include "render/DrawList.h"
#include "render/SilhouetteFringe.h"
#include "render/StillSurfaces.h"

namespace engine {

class GlRenderer {
 public:
  GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  ~GlRenderer();

  // Needs a current ES 3.0 context. False (logged) when shaders or buffers cannot be made.
  bool Init();
  // 4x multisampling on (default) or off; takes effect with the next frame.
  void SetMultisample(bool on) { target_.SetMultisample(on); }
  // Frees every GL object; the context must still be current.
  void Release();

  // Keeps the still part of the frame as a picture between frames (on by default; only where
  // the frame is not multisampled, that is with a software rasterizer).
  void SetKeepStillPicture(bool on) { keepStill_ = on; }
  // Off: the still surfaces' depths are always drawn again instead of copied.
  void SetCopyStillDepths(bool on) { stillPicture_.SetCopyDepths(on); }
  // Smooths the outlines of opaque surfaces with a pixel-wide blended strip where the frame
  // is not multisampled (on by default; render/SilhouetteFringe.h).
  void SetSmoothEdges(bool on) { smoothEdges_ = on; }
  // Draws one frame at `width` x `height` pixels.
  void RenderFrame(int width, int height);
  // The last frame, rows from the top; false before the first frame.
  bool ReadPixels(Texture2D& out) { return ready_ && target_.ReadPixels(out); }
  // Shows the last frame in the window's framebuffer (0).
  void BlitToDefault() {
    if (ready_) target_.BlitToDefault();
  }

  std::size_t cachedMeshes() const { return meshes_.size(); }
  std::size_t cachedTextures() const { return textures_.size(); }

 private:
  void DrawBackground(const FrameView& view);
  void DrawStillPicture(const FrameView& view);
  void DrawOpaque(bool skipStill);
  void DrawBlended();
  void SetFrameUniforms(MeshProgram& program);
  void DrawMesh(const DrawItem& item, bool blended);
  // The uniforms of `item`'s material (and layer) on `p`, its textures bound.
  void SetSurface(MeshProgram& p, const DrawItem& item, const glm::mat4& model);
  int FeaturesOf(const DrawItem& item, bool blended) const;
  // The outline strips of the opaque items that `wanted` picks, blended over what is drawn;
  // only their quads reaching into `within` (a screen rectangle) when one is given.
  template <class Wanted>
  void DrawFringes(Wanted wanted, const glm::ivec4* within = nullptr);
  void DrawFringe(const DrawItem& item, const glm::ivec4* within);
  // Over the still picture: the still surfaces' strips again where the moving surfaces,
  // marked in the stencil, now lie behind them.
  void SmoothStillOutlinesOverMoving();
  bool SmoothingEdges() const { return smoothEdges_ && !target_.multisampled(); }
  void DrawDepth(const DrawItem& item);
  void DrawWorldSprite(const SpriteRenderer& sprite);
  // With a benchmark's pass timing attached: the time since the last mark goes to `pass`.
  void MarkPass(std::string_view pass);

  GlPrograms programs_;
  GlFrameTarget target_;
  GlMeshCache meshes_;
  GlTextureCache textures_;
  GlQuadBatch quads_;
  TextCache text_;
  GlInterface interface_;
  DrawList drawList_;
  StillSurfaces still_;
  GlStillPicture stillPicture_;
  bool keepStill_ = true;
  bool smoothEdges_ = true;
  SilhouetteFringe fringe_;
  unsigned fringeVao_ = 0, fringeVbo_ = 0;
  std::size_t fringeBytes_ = 0;
  std::vector<FringeVertex> fringeWithin_;
  FrameView view_;
  std::chrono::steady_clock::time_point passStart_;
  unsigned emptyVao_ = 0;
  bool ready_ = false;
  glm::mat4 viewProj_{1.0f};
  std::uint64_t frame_ = 0;
};

}  // namespace engine
