// How the renderer draws one item of the draw list: the program its features need, its
// surface's uniforms, its depths alone, a sprite in the world. The frame's passes are in
// GlRenderer.cpp.

#include <GLES3/gl3.h>

#include <memory>

#include <glm/gtc/type_ptr.hpp>

#include "backend/sdl/GlRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"

namespace engine {

namespace {

// Back faces of closed bodies are never seen; skipping them halves the shading work.
// Faces wound clockwise on screen face the camera (the view mirrors z).
void SetFaceCulling(const Material& material) {
  // GL keeps this state between draws, so both cases set it explicitly; otherwise an item would
  // inherit the culling of the one before.
  if (material.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
  }
}

}  // namespace

// Combines the feature bits that pick the shader program. Layer, metal and sparkle count only for
// lit materials, so an unlit one differs only by the blended bit.
int GlRenderer::FeaturesOf(const DrawItem& item, bool blended) const {
  const Material& material = item.surface();
  int features = blended ? MeshProgram::kBlended : 0;
  if (material.lit) {
    features |= MeshProgram::kLit | (item.layerSurface() ? MeshProgram::kLayer : 0);
    features |= (material.metallic > 0.0f ? MeshProgram::kMetal : 0) | (material.sparkle > 0.0f ? MeshProgram::kSparkle : 0);
  }
  return features;
}

void GlRenderer::DrawMesh(const DrawItem& item, bool blended) {
  const std::shared_ptr<Mesh>& mesh = item.filter->drawnMesh();
  // Items with nothing to draw leave before a program is chosen or buffers are bound.
  if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) return;
  MeshProgram* program = programs_.Mesh(FeaturesOf(item, blended));
  if (!program) return;
  const int indexCount = meshes_.Bind(mesh);  // stays bound for the draw
  if (indexCount == 0) return;
  MeshProgram& p = *program;
  // Must come before the uniforms, because glUniform calls write to the program in use.
  glUseProgram(p.id);
  SetFrameUniforms(p);
  const glm::mat4 model = item.filter->transform().LocalToWorldMatrix();
  SetSurface(p, item, model);
  SetFaceCulling(item.surface());
  // The null pointer is an offset of zero into the index buffer bound above.
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::SetSurface(MeshProgram& p, const DrawItem& item, const glm::mat4& model) {
  const Material& material = item.surface();
  const Material* layer = item.layerSurface();
  // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a scale of
  // (2, 1, 1) multiplies normals by (0.5, 1, 1). The model's scale must not be zero on any axis,
  // or there is no inverse.
  const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
  glUniform4f(p.uvTransform, material.mainTextureScale.x, material.mainTextureScale.y, material.mainTextureOffset.x,
              material.mainTextureOffset.y);
  glUniform4fv(p.color, 1, glm::value_ptr(material.color));
  auto surface = [](const Material& m) {
    // The third value runs from 8 to 160 with glossiness, so 0.5 gives 84. Only this value clamps
    // the glossiness; the first passes it on unchanged.
    return glm::vec3(m.glossiness, m.rimStrength, glm::mix(8.0f, 160.0f, glm::clamp(m.glossiness, 0.0f, 1.0f)));
  };
  glUniform3fv(p.surface, 1, glm::value_ptr(surface(material)));
  glUniform2f(p.finish, glm::clamp(material.metallic, 0.0f, 1.0f), glm::clamp(material.sparkle, 0.0f, 1.0f));
  if (layer) {
    glUniform4f(p.layerUvTransform, layer->mainTextureScale.x, layer->mainTextureScale.y, layer->mainTextureOffset.x,
                layer->mainTextureOffset.y);
    glUniform4fv(p.layerColor, 1, glm::value_ptr(layer->color));
    glUniform3fv(p.layerSurface, 1, glm::value_ptr(surface(*layer)));
    glActiveTexture(GL_TEXTURE1);
    textures_.Bind(layer->mainTexture);
  }
  // The layer's texture goes to unit 1 first, so that unit 0 is the active one when this returns
  // and later binds do not replace the layer.
  glActiveTexture(GL_TEXTURE0);
  textures_.Bind(material.mainTexture);
}

// Sets only the model matrix, so the caller must already have the depth program in use with its
// other uniforms set. Culling matches DrawMesh, so both draw the same faces.
void GlRenderer::DrawDepth(const DrawItem& item) {
  const std::shared_ptr<Mesh>& mesh = item.filter->drawnMesh();
  if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) return;
  const int indexCount = meshes_.Bind(mesh);
  if (indexCount == 0) return;
  const glm::mat4 model = item.filter->transform().LocalToWorldMatrix();
  glUniformMatrix4fv(programs_.depth.model, 1, GL_FALSE, glm::value_ptr(model));
  SetFaceCulling(item.surface());
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::DrawWorldSprite(const SpriteRenderer& renderer) {
  // The caller must pass a renderer that has a sprite; the pointer is not checked here.
  const Sprite& sprite = *renderer.sprite;
  glm::vec4 r = sprite.rect;
  // A rectangle without area stands for the whole texture.
  if ((r.z <= 0.0f || r.w <= 0.0f) && sprite.texture)
    r = {0.0f, 0.0f, static_cast<float>(sprite.texture->width()), static_cast<float>(sprite.texture->height())};
  const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
  // Turns pixels into world units: 200 x 100 pixels at 100 per unit make 2 x 1, and a centred
  // pivot puts the corners at (-1, -0.5) and (1, 0.5).
  const glm::vec2 size{r.z / ppu, r.w / ppu};
  const glm::vec2 lo = -sprite.pivot * size;
  const glm::vec2 hi = lo + size;
  const glm::mat4 model = renderer.transform().LocalToWorldMatrix();
  // Goes around the quad from low x, low y by way of high x, low y. Neighbouring entries must stay
  // neighbouring corners, or the quad would cross itself.
  const glm::vec3 corners[4] = {glm::vec3(model * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec3(model * glm::vec4(hi.x, lo.y, 0, 1)),
                                glm::vec3(model * glm::vec4(hi.x, hi.y, 0, 1)), glm::vec3(model * glm::vec4(lo.x, hi.y, 0, 1))};
  // The corners are already in world space, so the transform holds only view and projection.
  quads_.SetTransform(viewProj_);
  quads_.PushCorners(corners, SpriteUv(sprite), renderer.color, textures_.Bind(sprite.texture));
}

}  // namespace engine
