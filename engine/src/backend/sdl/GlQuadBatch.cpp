/*
 * Gathers quads in memory as six vertices each and sends a whole run to the GPU in one draw. A run
 * ends when the texture, the transform or the scissor changes, because one draw can use just one
 * of each; vertices_, texture_ and mvp_ describe the run in progress. Init comes first, and the
 * caller ends with Flush, or the last quads never appear. Depth, blend and culling state is left
 * to the caller.
 */
#include "backend/sdl/GlQuadBatch.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

// For a 100 x 200 texture the rect {10, 20, 30, 40} gives {0.1, 0.9, 0.4, 0.7}. An empty rect
// stands for the whole texture, and a missing texture counts as 1 x 1.
glm::vec4 SpriteUv(const Sprite& sprite) {
  const float w = sprite.texture ? static_cast<float>(sprite.texture->width()) : 1.0f;
  const float h = sprite.texture ? static_cast<float>(sprite.texture->height()) : 1.0f;
  glm::vec4 r = sprite.rect;
  if (r.z <= 0.0f || r.w <= 0.0f) r = {0.0f, 0.0f, w, h};
  return {r.x / w, 1.0f - r.y / h, (r.x + r.z) / w, 1.0f - (r.y + r.w) / h};
}

void GlQuadBatch::Init(const QuadProgram& program, unsigned white) {
  program_ = program;
  white_ = white;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        reinterpret_cast<void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        reinterpret_cast<void*>(offsetof(QuadVertex, color)));
  glBindVertexArray(0);
}

void GlQuadBatch::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  vao_ = vbo_ = 0;
  vertices_.clear();
}

void GlQuadBatch::SetTransform(const glm::mat4& mvp) {
  // Flush reads mvp_, so the old quads must go out before it is overwritten.
  if (mvp != mvp_) Flush();
  mvp_ = mvp;
}

void GlQuadBatch::PushCorners(const glm::vec3 c[4], glm::vec4 uv, glm::vec4 color, unsigned texture) {
  if (texture != texture_) Flush();
  texture_ = texture;
  const QuadVertex v0{c[0], {uv.x, uv.y}, color}, v1{c[1], {uv.z, uv.y}, color}, v2{c[2], {uv.z, uv.w}, color},
      v3{c[3], {uv.x, uv.w}, color};
  // Triangles 0-1-2 and 0-2-3 share a diagonal and keep the corners' winding.
  vertices_.insert(vertices_.end(), {v0, v1, v2, v0, v2, v3});
}

void GlQuadBatch::Push(glm::vec4 rect, glm::vec4 uv, glm::vec4 color, unsigned texture) {
  // Returning before PushCorners also keeps an invisible quad from ending a run.
  if (rect.z <= 0.0f || rect.w <= 0.0f || color.a <= 0.0f) return;
  const glm::vec3 corners[4] = {{rect.x, rect.y, 0.0f},
                                {rect.x + rect.z, rect.y, 0.0f},
                                {rect.x + rect.z, rect.y + rect.w, 0.0f},
                                {rect.x, rect.y + rect.w, 0.0f}};
  PushCorners(corners, uv, color, texture);
}

void GlQuadBatch::Flush() {
  if (vertices_.empty()) return;
  glUseProgram(program_.id);
  glUniformMatrix4fv(program_.mvp, 1, GL_FALSE, glm::value_ptr(mvp_));
  glUniform1i(program_.tex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_ ? texture_ : white_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage for each run lets the driver leave the data of earlier draws alone.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
}

void GlQuadBatch::SetScissor(const glm::vec4* rect) {
  Flush();
  if (!rect) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(std::floor(rect->x)), static_cast<GLint>(std::floor(rect->y)),
            static_cast<GLsizei>(std::ceil(rect->z)), static_cast<GLsizei>(std::ceil(rect->w)));
}

}  // namespace engine
