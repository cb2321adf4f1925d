#include "backend/sdl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/UnusedAssets.h"
#include "engine/GameObject.h"
#include "engine/Renderers.h"

#ifndef GLOOPERY_FONT_PATH
#define GLOOPERY_FONT_PATH "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

namespace engine {

GlRenderer::GlRenderer() : text_(GLOOPERY_FONT_PATH), interface_(quads_, textures_, text_) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init() {
  if (ready_) return true;
  if (!programs_.Build()) return false;
  textures_.Init();
  quads_.Init(programs_.quad, textures_.white());
  glGenVertexArrays(1, &emptyVao_);
  text_.Init();
  ready_ = true;
  return true;
}

void GlRenderer::Release() {
  text_.Clear();
  meshes_.Release();
  textures_.Release();
  target_.Release();
  quads_.Release();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  emptyVao_ = 0;
  programs_.Release();
  ready_ = false;
}

void GlRenderer::RenderFrame(int width, int height) {
  if (!ready_ || width <= 0 || height <= 0 || !target_.Begin(width, height)) return;
  ++frame_;
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  Camera* camera = Camera::main();
  Camera defaults;
  DrawBackground(camera ? camera->backgroundBottom : defaults.backgroundBottom,
                 camera ? camera->backgroundTop : defaults.backgroundTop);
  if (camera) DrawScene(*camera);

  interface_.Draw(width, height);
  target_.MarkDrawn();
  text_.EndFrame();
  if (frame_ % 120 == 0 || internal::TakeUnloadUnusedAssetsRequest()) {
    meshes_.PurgeExpired();
    textures_.PurgeExpired();
    drawList_.PurgeExpired();
  }
  glBindVertexArray(0);
}

void GlRenderer::DrawBackground(glm::vec4 bottom, glm::vec4 top) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(programs_.background.id);
  glUniform4fv(programs_.background.bottom, 1, glm::value_ptr(bottom));
  glUniform4fv(programs_.background.top, 1, glm::value_ptr(top));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 16 * 16 * 6);
}

void GlRenderer::SetFrameUniforms(const Camera& camera) {
  const MeshProgram& p = programs_.mesh;
  const DrawLight& light = drawList_.light();
  viewProj_ = camera.ProjectionMatrix() * camera.ViewMatrix();
  const glm::vec3 cameraPos = camera.transform().position();
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  // Worked out once here rather than for every pixel.
  const glm::vec3 lightTo = glm::normalize(-light.direction);
  const glm::vec3 rimLight = light.ambient + light.color * 0.6f;
  glUniform3fv(p.lightTo, 1, glm::value_ptr(lightTo));
  glUniform3fv(p.rimLight, 1, glm::value_ptr(rimLight));
  glUniform3fv(p.lightColor, 1, glm::value_ptr(light.color));
  glUniform3fv(p.ambient, 1, glm::value_ptr(light.ambient));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
  glUniform1i(p.tex, 0);
  glUniform1i(p.layerTex, 1);
}

void GlRenderer::DrawScene(const Camera& camera) {
  drawList_.Build(camera);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  SetFrameUniforms(camera);

  const auto& items = drawList_.items();
  const std::size_t opaque = drawList_.opaqueCount();
  for (std::size_t i = 0; i < opaque; ++i) DrawMesh(items[i], false);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  for (std::size_t i = opaque; i < items.size(); ++i) {
    if (items[i].sprite) {
      glDisable(GL_CULL_FACE);
      DrawWorldSprite(*items[i].sprite);
    } else {
      quads_.Flush();  // sprites gathered so far lie under this layer
      glUseProgram(programs_.mesh.id);
      DrawMesh(items[i], true);
    }
  }
  quads_.Flush();
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawMesh(const DrawItem& item, bool blended) {
  const std::shared_ptr<Mesh>& mesh = item.filter->drawnMesh();
  if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) return;
  const int indexCount = meshes_.Bind(mesh);  // stays bound for the draw
  if (indexCount == 0) return;
  const MeshProgram& p = programs_.mesh;
  const Material& material = item.surface();
  const Material* layer = item.layerSurface();
  const glm::mat4 model = item.filter->transform().LocalToWorldMatrix();
  const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
  glUniform4f(p.uvTransform, material.mainTextureScale.x, material.mainTextureScale.y, material.mainTextureOffset.x,
              material.mainTextureOffset.y);
  glUniform4fv(p.color, 1, glm::value_ptr(material.color));
  auto surface = [](const Material& m) {
    return glm::vec3(m.glossiness, m.rimStrength, glm::mix(8.0f, 160.0f, glm::clamp(m.glossiness, 0.0f, 1.0f)));
  };
  glUniform3fv(p.surface, 1, glm::value_ptr(surface(material)));
  glUniform1i(p.lit, material.lit ? 1 : 0);
  glUniform1i(p.blended, blended ? 1 : 0);
  glUniform1i(p.layer, layer ? 1 : 0);
  if (layer) {
    glUniform4f(p.layerUvTransform, layer->mainTextureScale.x, layer->mainTextureScale.y, layer->mainTextureOffset.x,
                layer->mainTextureOffset.y);
    glUniform4fv(p.layerColor, 1, glm::value_ptr(layer->color));
    glUniform3fv(p.layerSurface, 1, glm::value_ptr(surface(*layer)));
    glActiveTexture(GL_TEXTURE1);
    textures_.Bind(layer->mainTexture);
  }
  // Back faces of closed bodies are never seen; skipping them halves the shading work.
  // Faces wound clockwise on screen face the camera (the view mirrors z).
  if (material.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
  }
  glActiveTexture(GL_TEXTURE0);
  textures_.Bind(material.mainTexture);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::DrawWorldSprite(const SpriteRenderer& renderer) {
  const Sprite& sprite = *renderer.sprite;
  glm::vec4 r = sprite.rect;
  if ((r.z <= 0.0f || r.w <= 0.0f) && sprite.texture)
    r = {0.0f, 0.0f, static_cast<float>(sprite.texture->width()), static_cast<float>(sprite.texture->height())};
  const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
  const glm::vec2 size{r.z / ppu, r.w / ppu};
  const glm::vec2 lo = -sprite.pivot * size;
  const glm::vec2 hi = lo + size;
  const glm::mat4 model = renderer.transform().LocalToWorldMatrix();
  const glm::vec3 corners[4] = {glm::vec3(model * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec3(model * glm::vec4(hi.x, lo.y, 0, 1)),
                                glm::vec3(model * glm::vec4(hi.x, hi.y, 0, 1)), glm::vec3(model * glm::vec4(lo.x, hi.y, 0, 1))};
  quads_.SetTransform(viewProj_);
  quads_.PushCorners(corners, SpriteUv(sprite), renderer.color, textures_.Bind(sprite.texture));
}

}  // namespace engine
