#pragma once
// Draws the loaded scenes with OpenGL ES 3.0: a gradient background, lit meshes (opaque
// materials first, then blended ones in renderer and list order), sprite renderers, then
// every canvas of the interface and the current toast. Frames are drawn into an off-screen
// buffer so the last one can be read back at any time before the next is drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "backend/sdl/TextCache.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Texture.h"

namespace engine {

class GameObject;
class Canvas;
class MeshRenderer;
class MeshFilter;
class SpriteRenderer;
class Light;

class GlRenderer {
 public:
  GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  ~GlRenderer();

  // Needs a current ES 3.0 context. False (logged) when shaders or buffers cannot be made.
  bool Init();
  // 4x multisampling on (default) or off; takes effect with the next frame buffer.
  void SetMultisample(bool on) {
    multisample_ = on;
    width_ = height_ = 0;
    direct_ = false;
  }
  // Frees every GL object; the context must still be current.
  void Release();

  // Draws one frame at `width` x `height` pixels into the off-screen buffer.
  void RenderFrame(int width, int height);
  // The last frame, rows from the top; false before the first frame.
  bool ReadPixels(Texture2D& out);
  // Copies the last frame to the window's framebuffer (0).
  void BlitToDefault();

  std::size_t cachedMeshes() const { return meshes_.size(); }
  std::size_t cachedTextures() const { return textures_.size(); }

 private:
  struct GpuMesh {
    std::weak_ptr<Mesh> mesh;
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    int indexCount = 0;
    std::size_t vertexBytes = 0, indexBytes = 0;
    bool warnedBadIndex = false;
  };
  struct GpuTexture {
    std::weak_ptr<Texture2D> texture;
    unsigned id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    TextureWrap wrap = TextureWrap::Repeat;
    bool smooth = true;
    bool translucent = false;  // some pixel is see-through
  };
  struct QuadVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  struct LightState {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
    glm::vec3 color{0.0f};                    // colour * intensity
    glm::vec3 ambient{0.55f};
  };
  struct MeshDraw {
    MeshRenderer* renderer;
    MeshFilter* filter;
    int order;
  };
  struct BlendedDraw {
    int sortingOrder;
    int sequence;
    MeshDraw* mesh;  // null for a sprite
    int material;
    SpriteRenderer* sprite;
  };

  bool EnsureTarget(int width, int height);
  void DrawBackground(glm::vec4 bottom, glm::vec4 top);
  void CollectScene(GameObject& object);
  // `layer`, when given, is a see-through material shaded over `material` in the same pass.
  void DrawMesh(const MeshDraw& draw, const Material& material, bool blended, const Material* layer = nullptr);
  void DrawWorldSprite(const SpriteRenderer& sprite);
  unsigned MeshBuffers(const std::shared_ptr<Mesh>& mesh, int& indexCount);
  unsigned TextureId(const std::shared_ptr<Texture2D>& texture);
  bool IsBlended(const Material& material);
  void PurgeCaches();

  // Interface drawing.
  void DrawInterface();
  void DrawUiObject(GameObject& object, bool isCanvasRoot);
  void DrawImage(glm::vec4 rect, const std::shared_ptr<Sprite>& sprite, glm::vec4 color, bool preserveAspect,
                 float borderScale);
  void DrawText(glm::vec4 rect, const Text& text, float scale);
  void DrawScrollbarHandle(glm::vec4 rect, const Scrollbar& bar, float scale);
  void DrawToast();
  void PushQuad(glm::vec4 rect, glm::vec4 uv, glm::vec4 color, unsigned texture);
  void PushWorldQuad(const glm::vec3 corners[4], glm::vec4 uv, glm::vec4 color, unsigned texture);
  void FlushQuads();
  void SetScissor(const glm::vec4* rect);

  unsigned meshProgram_ = 0, quadProgram_ = 0, backgroundProgram_ = 0;
  unsigned quadVao_ = 0, quadVbo_ = 0, emptyVao_ = 0;
  unsigned whiteTexture_ = 0;
  unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  unsigned resolveFbo_ = 0, resolveRb_ = 0;
  int samples_ = 1;
  bool multisample_ = true;
  // Drawing straight into the window's back buffer (no multisampling): no copy per frame.
  bool direct_ = false;
  int width_ = 0, height_ = 0;
  bool haveFrame_ = false;
  bool ready_ = false;

  // Uniform locations.
  struct {
    int model, viewProj, normalMat, uvTransform, tex, color, lightTo, lightColor, ambient, cameraPos, surface, rimLight,
        lit, blended, layer, layerTex, layerColor, layerUvTransform, layerSurface;
  } mu_{};
  struct {
    int mvp, tex;
  } qu_{};
  struct {
    int bottom, top;
  } bu_{};

  // Per-frame state.
  glm::mat4 viewProj_{1.0f};
  glm::vec3 cameraPos_{0.0f};
  LightState light_;
  bool haveLight_ = false;
  std::vector<MeshDraw> meshDraws_;
  std::vector<SpriteRenderer*> spriteDraws_;
  int sequence_ = 0;

  std::vector<QuadVertex> quads_;
  unsigned batchTexture_ = 0;
  glm::mat4 batchMvp_{1.0f};
  std::vector<glm::vec4> scissorStack_;

  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture2D*, GpuTexture> textures_;
  std::vector<float> vertexScratch_;
  std::uint64_t frame_ = 0;
  TextCache text_;
};

}  // namespace engine
