#pragma once
// Textured, tinted quads gathered and drawn in one call per run of the same texture: the
// interface and the sprites in the world.

#include <vector>

#include <glm/glm.hpp>

#include "backend/sdl/GlPrograms.h"
#include "engine/render/Texture.h"

namespace engine {

// A sprite's rectangle (pixels, y from the bottom) as texture coordinates of our upload, whose
// first row is the picture's top row: u0, v_bottom, u1, v_top.
glm::vec4 SpriteUv(const Sprite& sprite);

class GlQuadBatch {
 public:
  GlQuadBatch() = default;
  GlQuadBatch(const GlQuadBatch&) = delete;
  GlQuadBatch& operator=(const GlQuadBatch&) = delete;

  // Needs a current context. `white` stands in for texture 0.
  void Init(const QuadProgram& program, unsigned white);
  void Release();

  // Quads pushed from now on are drawn with `mvp` (what is gathered so far keeps its own).
  void SetTransform(const glm::mat4& mvp);
  // A screen rectangle (x, y, width, height) with texture coordinates u0, v0, u1, v1.
  void Push(glm::vec4 rect, glm::vec4 uv, glm::vec4 color, unsigned texture);
  // Corners counter-clockwise from the lower left.
  void PushCorners(const glm::vec3 corners[4], glm::vec4 uv, glm::vec4 color, unsigned texture);
  void Flush();
  // Draws what is gathered, then clips what follows to `rect` (none: no clipping).
  void SetScissor(const glm::vec4* rect);

 private:
  struct QuadVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };

  QuadProgram program_;
  unsigned white_ = 0;
  unsigned vao_ = 0, vbo_ = 0;
  std::vector<QuadVertex> vertices_;
  unsigned texture_ = 0;
  glm::mat4 mvp_{1.0f};
};

}  // namespace engine
