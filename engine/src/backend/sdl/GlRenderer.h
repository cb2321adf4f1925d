#pragma once
// Draws the loaded scenes with OpenGL ES 3.0: a gradient background, then what the draw list
// gives (lit meshes, opaque ones first, then blended layers and world sprites), then every
// canvas of the interface and the current toast.

#include <cstdint>

#include <glm/glm.hpp>

#include "backend/sdl/GlFrameTarget.h"
#include "backend/sdl/GlInterface.h"
#include "backend/sdl/GlMeshCache.h"
#include "backend/sdl/GlPrograms.h"
#include "backend/sdl/GlQuadBatch.h"
#include "backend/sdl/GlTextureCache.h"
#include "backend/sdl/TextCache.h"
#include "render/DrawList.h"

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
  void DrawBackground(glm::vec4 bottom, glm::vec4 top);
  void DrawScene(const Camera& camera);
  void SetFrameUniforms(const Camera& camera);
  void DrawMesh(const DrawItem& item, bool blended);
  void DrawWorldSprite(const SpriteRenderer& sprite);

  GlPrograms programs_;
  GlFrameTarget target_;
  GlMeshCache meshes_;
  GlTextureCache textures_;
  GlQuadBatch quads_;
  TextCache text_;
  GlInterface interface_;
  DrawList drawList_;
  unsigned emptyVao_ = 0;
  bool ready_ = false;
  glm::mat4 viewProj_{1.0f};
  std::uint64_t frame_ = 0;
};

}  // namespace engine
