#include "backend/sdl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#ifndef GLOOPERY_FONT_PATH
#define GLOOPERY_FONT_PATH "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

namespace engine {
namespace {

// Everything here stays within OpenGL ES 3.0 / GLSL ES 3.00, even where the driver offers more.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvTransform;
uniform vec4 uLayerUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vLayerUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vLayerUv = aUv * uLayerUvTransform.xy + uLayerUvTransform.zw;
  gl_Position = uViewProj * world;
}
)";

// A jelly look: wrapped diffuse (light seems to pass into the body), a sharp wet highlight,
// a soft rim where the surface turns away, and a faint glow from light shining through.
// A see-through layer over an opaque surface of the same mesh (a body's decoration) can be
// shaded in the same pass (uLayer): the software rasterizer then sets up and fills the
// body's many small triangles once instead of twice, with the same blend as a second pass.
const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vLayerUv;
uniform sampler2D uTex;
uniform sampler2D uLayerTex;
uniform vec4 uColor;
uniform vec4 uLayerColor;
uniform vec3 uLightTo;     // towards the light, unit length
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uRimLight;    // uAmbient + uLightColor * 0.6
uniform vec3 uCameraPos;
uniform vec3 uSurface;     // gloss, rim strength, shininess
uniform vec3 uLayerSurface;
uniform int uLit;
uniform int uBlended;
uniform int uLayer;
out vec4 fragColor;
// Terms that depend on the surface's own look; the rest is shared by the layers.
float ndh;
float highlightMask;
float rimBase;
vec3 diffuseLight;
vec3 Shade(vec3 albedo, vec3 surface, float highlightPow) {
  vec3 color = albedo * diffuseLight;
  color += mix(albedo, vec3(1.0), 0.55) * (rimBase * surface.y) * uRimLight;
  color += uLightColor * (highlightPow * surface.x * highlightMask * 1.1);
  return color;
}
void main() {
  vec4 albedo = texture(uTex, vec2(vUv.x, 1.0 - vUv.y)) * uColor;
  float alpha = uBlended == 1 ? albedo.a : 1.0;
  if (uLit == 0) {
    fragColor = vec4(albedo.rgb, alpha);
    return;
  }
  vec3 n = vNormal;
  float len = length(n);
  n = len > 1e-6 ? n / len : vec3(0.0, 1.0, 0.0);
  vec3 v = normalize(uCameraPos - vWorld);
  float ndl = dot(n, uLightTo);
  float wrapped = clamp((ndl + 0.4) / 1.4, 0.0, 1.0);
  ndh = max(dot(n, normalize(uLightTo + v)), 0.0);
  highlightMask = smoothstep(-0.05, 0.2, ndl);
  float facing = clamp(dot(n, v), 0.0, 1.0);
  float away = 1.0 - facing;
  rimBase = away * away * away;
  float back = clamp(dot(v, -uLightTo), 0.0, 1.0);
  back *= back;
  float through = back * back * away * 0.35;
  diffuseLight = uAmbient + uLightColor * (wrapped + through);
  float highlightPow = pow(ndh, uSurface.z);
  vec3 color = Shade(albedo.rgb, uSurface, highlightPow);
  if (uLayer == 1) {
    vec4 layer = texture(uLayerTex, vec2(vLayerUv.x, 1.0 - vLayerUv.y)) * uLayerColor;
    float layerPow = highlightPow;
    if (uLayerSurface.z != uSurface.z) layerPow = pow(ndh, uLayerSurface.z);
    // Both stored in 8 bits like the second pass this replaces.
    color = mix(clamp(color, 0.0, 1.0), clamp(Shade(layer.rgb, uLayerSurface, layerPow), 0.0, 1.0), layer.a);
  }
  fragColor = vec4(color, alpha);
}
)";

const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// A grid of cells over the screen; the gradient runs bottom to top with a soft light patch
// behind where the subject usually sits. The colour is worked out per grid corner and only
// interpolated across the pixels: a software rasterizer fills the screen several times faster.
const char* kBackgroundVertex = R"(#version 300 es
const int kCells = 16;
uniform vec4 uBottom;
uniform vec4 uTop;
out vec3 vColor;
void main() {
  const ivec2 corners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(0, 1), ivec2(0, 1), ivec2(1, 0), ivec2(1, 1));
  int cell = gl_VertexID / 6;
  ivec2 corner = corners[gl_VertexID - cell * 6];
  vec2 pos = vec2(float(cell - (cell / kCells) * kCells + corner.x), float(cell / kCells + corner.y)) / float(kCells);
  float t = smoothstep(0.0, 1.0, pos.y);
  vec3 c = mix(uBottom.rgb, uTop.rgb, t);
  float glow = 1.0 - clamp(length((pos - vec2(0.5, 0.55)) * vec2(1.2, 0.9)), 0.0, 1.0);
  vColor = c + vec3(0.08) * glow * glow;
  gl_Position = vec4(pos * 2.0 - 1.0, 0.9999, 1.0);
}
)";

const char* kBackgroundFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

GLuint Compile(GLenum type, const char* source, const char* what) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(std::string("Renderer: shader ") + what + " does not compile: " + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const char* vertex, const char* fragment, const char* what) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error(std::string("Renderer: program ") + what + " does not link: " + log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}


glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Sprite rectangle (pixels, y from the bottom) to texture coordinates of our upload, whose
// first row is the picture's top row: u0, t_bottom, u1, t_top.
glm::vec4 SpriteUv(const Sprite& sprite) {
  const float w = sprite.texture ? static_cast<float>(sprite.texture->width()) : 1.0f;
  const float h = sprite.texture ? static_cast<float>(sprite.texture->height()) : 1.0f;
  glm::vec4 r = sprite.rect;
  if (r.z <= 0.0f || r.w <= 0.0f) r = {0.0f, 0.0f, w, h};
  return {r.x / w, 1.0f - r.y / h, (r.x + r.z) / w, 1.0f - (r.y + r.w) / h};
}

}  // namespace

GlRenderer::GlRenderer() : text_(GLOOPERY_FONT_PATH) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init() {
  if (ready_) return true;
  meshProgram_ = Link(kMeshVertex, kMeshFragment, "mesh");
  quadProgram_ = Link(kQuadVertex, kQuadFragment, "quad");
  backgroundProgram_ = Link(kBackgroundVertex, kBackgroundFragment, "background");
  if (!meshProgram_ || !quadProgram_ || !backgroundProgram_) return false;

  auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  mu_ = {loc(meshProgram_, "uModel"),      loc(meshProgram_, "uViewProj"),  loc(meshProgram_, "uNormalMat"),
         loc(meshProgram_, "uUvTransform"), loc(meshProgram_, "uTex"),       loc(meshProgram_, "uColor"),
         loc(meshProgram_, "uLightTo"),     loc(meshProgram_, "uLightColor"), loc(meshProgram_, "uAmbient"),
         loc(meshProgram_, "uCameraPos"),   loc(meshProgram_, "uSurface"),   loc(meshProgram_, "uRimLight"),
         loc(meshProgram_, "uLit"),         loc(meshProgram_, "uBlended"),   loc(meshProgram_, "uLayer"),
         loc(meshProgram_, "uLayerTex"),    loc(meshProgram_, "uLayerColor"), loc(meshProgram_, "uLayerUvTransform"),
         loc(meshProgram_, "uLayerSurface")};
  qu_ = {loc(quadProgram_, "uMvp"), loc(quadProgram_, "uTex")};
  bu_ = {loc(backgroundProgram_, "uBottom"), loc(backgroundProgram_, "uTop")};

  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        reinterpret_cast<void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        reinterpret_cast<void*>(offsetof(QuadVertex, color)));
  glBindVertexArray(0);
  glGenVertexArrays(1, &emptyVao_);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  text_.Init();
  ready_ = true;
  return true;
}

void GlRenderer::Release() {
  text_.Clear();
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  textures_.clear();
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  GLuint rbs[3] = {colorRb_, depthRb_, resolveRb_};
  glDeleteRenderbuffers(3, rbs);
  fbo_ = resolveFbo_ = colorRb_ = depthRb_ = resolveRb_ = 0;
  if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
  quadVao_ = emptyVao_ = quadVbo_ = whiteTexture_ = 0;
  for (GLuint* p : {&meshProgram_, &quadProgram_, &backgroundProgram_}) {
    if (*p) glDeleteProgram(*p);
    *p = 0;
  }
  width_ = height_ = 0;
  haveFrame_ = false;
  ready_ = false;
}

bool GlRenderer::EnsureTarget(int width, int height) {
  if ((fbo_ || direct_) && width == width_ && height == height_) return true;
  if (!multisample_) {
    // A software rasterizer draws straight into the window: a copy of every frame would
    // cost it several milliseconds. Pictures are read from the back buffer before the swap.
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    GLuint old[3] = {colorRb_, depthRb_, resolveRb_};
    glDeleteRenderbuffers(3, old);
    fbo_ = resolveFbo_ = colorRb_ = depthRb_ = resolveRb_ = 0;
    haveFrame_ = false;
    direct_ = true;
    samples_ = 1;
    width_ = width;
    height_ = height;
    return true;
  }
  direct_ = false;
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  GLuint rbs[3] = {colorRb_, depthRb_, resolveRb_};
  glDeleteRenderbuffers(3, rbs);
  fbo_ = resolveFbo_ = colorRb_ = depthRb_ = resolveRb_ = 0;
  haveFrame_ = false;

  // Edges of the blob and the bowl are smoothed by 4x multisampling where the driver has it
  // in hardware; a software rasterizer would take several times as long per frame.
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  for (int samples : {multisample_ ? 4 : 1, 1}) {
    if (samples > maxSamples && samples > 1) continue;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples > 1) {
      glGenFramebuffers(1, &resolveFbo_);
      glGenRenderbuffers(1, &resolveRb_);
      glBindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb_);
      ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (ok) {
      samples_ = samples;
      width_ = width;
      height_ = height;
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
      return true;
    }
    glDeleteFramebuffers(1, &fbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    GLuint again[3] = {colorRb_, depthRb_, resolveRb_};
    glDeleteRenderbuffers(3, again);
    fbo_ = resolveFbo_ = colorRb_ = depthRb_ = resolveRb_ = 0;
  }
  Log::Error("Renderer: no frame buffer of " + std::to_string(width) + "x" + std::to_string(height) + " can be made");
  return false;
}

void GlRenderer::RenderFrame(int width, int height) {
  if (!ready_ || width <= 0 || height <= 0 || !EnsureTarget(width, height)) return;
  ++frame_;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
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

  meshDraws_.clear();
  spriteDraws_.clear();
  haveLight_ = false;
  light_ = LightState{};
  sequence_ = 0;
  for (Scene* scene : SceneManager::loadedScenes())
    for (const auto& root : scene->roots()) CollectScene(*root);

  if (camera) {
    viewProj_ = camera->ProjectionMatrix() * camera->ViewMatrix();
    cameraPos_ = camera->transform().position();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
    // Worked out once here rather than for every pixel.
    const glm::vec3 lightTo = glm::normalize(-light_.direction);
    const glm::vec3 rimLight = light_.ambient + light_.color * 0.6f;
    glUniform3fv(mu_.lightTo, 1, glm::value_ptr(lightTo));
    glUniform3fv(mu_.rimLight, 1, glm::value_ptr(rimLight));
    glUniform3fv(mu_.lightColor, 1, glm::value_ptr(light_.color));
    glUniform3fv(mu_.ambient, 1, glm::value_ptr(light_.ambient));
    glUniform3fv(mu_.cameraPos, 1, glm::value_ptr(cameraPos_));
    glUniform1i(mu_.tex, 0);
    glUniform1i(mu_.layerTex, 1);

    // Opaque surfaces nearest first, so the depth test spares the shading of what lies behind
    // (the bowl's floor under the body). Blended layers keep their own order below.
    const glm::vec3 forward = camera->transform().forward();
    std::stable_sort(meshDraws_.begin(), meshDraws_.end(), [&](const MeshDraw& a, const MeshDraw& b) {
      return glm::dot(a.filter->transform().position() - cameraPos_, forward) <
             glm::dot(b.filter->transform().position() - cameraPos_, forward);
    });
    // Opaque surfaces first, so blended layers (a body's decoration) fall over them.
    struct OpaqueDraw {
      MeshDraw* mesh;
      int material;
    };
    std::vector<OpaqueDraw> opaque;
    std::vector<BlendedDraw> blended;
    for (auto& draw : meshDraws_) {
      const auto& mats = draw.renderer->sharedMaterials;
      for (int i = 0; i < static_cast<int>(mats.size()); ++i) {
        if (!mats[i]) continue;
        if (IsBlended(*mats[i])) {  // blended pass below
          if (mats[i]->color.a > 0.0f) blended.push_back({draw.renderer->sortingOrder, draw.order, &draw, i, nullptr});
        } else {
          opaque.push_back({&draw, i});
        }
      }
    }
    for (SpriteRenderer* s : spriteDraws_)
      blended.push_back({s->sortingOrder, sequence_++, nullptr, 0, s});
    // Within one renderer the list order holds; across renderers the sorting order decides.
    std::stable_sort(blended.begin(), blended.end(), [](const BlendedDraw& a, const BlendedDraw& b) {
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      return a.sequence < b.sequence;
    });
    // A blended layer that would be drawn before any other blended thing, over the one
    // opaque material of its own renderer (the same mesh), is shaded together with that
    // material: nothing see-through can come between them, so the picture is the same.
    std::size_t merged = 0;
    std::vector<std::pair<const OpaqueDraw*, const Material*>> layers;
    for (; merged < blended.size(); ++merged) {
      const BlendedDraw& b = blended[merged];
      if (!b.mesh) break;
      const auto& mats = b.mesh->renderer->sharedMaterials;
      const Material* layer = mats[b.material].get();
      const OpaqueDraw* baseDraw = nullptr;
      int opaqueCount = 0;
      for (const auto& o : opaque)
        if (o.mesh == b.mesh) {
          baseDraw = &o;
          ++opaqueCount;
        }
      if (opaqueCount != 1) break;
      const Material* base = mats[baseDraw->material].get();
      if (!base->lit || !layer->lit || base->doubleSided != layer->doubleSided) break;
      bool taken = false;
      for (const auto& entry : layers) taken = taken || entry.first == baseDraw;
      if (taken) break;
      layers.emplace_back(baseDraw, layer);
    }
    for (const auto& o : opaque) {
      const Material* layer = nullptr;
      for (const auto& entry : layers)
        if (entry.first == &o) layer = entry.second;
      DrawMesh(*o.mesh, *o.mesh->renderer->sharedMaterials[o.material], false, layer);
    }
    blended.erase(blended.begin(), blended.begin() + static_cast<std::ptrdiff_t>(merged));

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    for (const auto& b : blended) {
      if (b.mesh) {
        glUseProgram(meshProgram_);
        DrawMesh(*b.mesh, *b.mesh->renderer->sharedMaterials[b.material], true);
      } else {
        glDisable(GL_CULL_FACE);
        DrawWorldSprite(*b.sprite);
      }
    }
    FlushQuads();
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
  }

  DrawInterface();
  haveFrame_ = true;
  text_.EndFrame();
  if (frame_ % 120 == 0) PurgeCaches();
  glBindVertexArray(0);
}

void GlRenderer::DrawBackground(glm::vec4 bottom, glm::vec4 top) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(backgroundProgram_);
  glUniform4fv(bu_.bottom, 1, glm::value_ptr(bottom));
  glUniform4fv(bu_.top, 1, glm::value_ptr(top));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 16 * 16 * 6);
}

void GlRenderer::CollectScene(GameObject& object) {
  if (!object.activeSelf() || object.markedForDestroy()) return;
  auto* renderer = object.GetComponent<MeshRenderer>();
  auto* filter = object.GetComponent<MeshFilter>();
  if (renderer && filter && renderer->enabled() && filter->drawnMesh())
    meshDraws_.push_back({renderer, filter, sequence_++});
  if (auto* sprite = object.GetComponent<SpriteRenderer>(); sprite && sprite->enabled() && sprite->sprite)
    spriteDraws_.push_back(sprite);
  if (!haveLight_)
    if (auto* light = object.GetComponent<Light>(); light && light->enabled()) {
      haveLight_ = true;
      light_.direction = glm::normalize(light->transform().forward());
      light_.color = light->color * std::max(0.0f, light->intensity);
      light_.ambient = light->ambient;
    }
  for (const auto& child : object.children()) CollectScene(*child);
}

unsigned GlRenderer::MeshBuffers(const std::shared_ptr<Mesh>& mesh, int& indexCount) {
  GpuMesh& g = meshes_[mesh.get()];
  const bool sameMesh = g.vao && g.mesh.lock() == mesh;
  if (!sameMesh && g.vao) {
    // A freed mesh's address was reused: start over.
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    g = GpuMesh{};
  }
  if (!g.vao) {
    g.mesh = mesh;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  } else {
    glBindVertexArray(g.vao);
  }
  if (g.version != mesh->version()) {
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& uv = mesh->uv();
    const std::size_t count = v.size();
    vertexScratch_.resize(count * 8);
    float* out = vertexScratch_.data();
    const bool haveNormals = n.size() == count;
    const bool haveUv = uv.size() == count;
    for (std::size_t i = 0; i < count; ++i, out += 8) {
      out[0] = v[i].x;
      out[1] = v[i].y;
      out[2] = v[i].z;
      const glm::vec3 normal = haveNormals ? n[i] : glm::vec3(0.0f, 1.0f, 0.0f);
      out[3] = normal.x;
      out[4] = normal.y;
      out[5] = normal.z;
      out[6] = haveUv ? uv[i].x : 0.0f;
      out[7] = haveUv ? uv[i].y : 0.0f;
    }
    const std::size_t vbytes = vertexScratch_.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    if (vbytes != g.vertexBytes) {
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), vertexScratch_.data(), GL_DYNAMIC_DRAW);
      g.vertexBytes = vbytes;
    } else {
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertexScratch_.data());
    }
    const auto& tris = mesh->triangles();
    // An index past the vertices would read outside the buffer: such a mesh is not drawn.
    std::uint32_t highest = 0;
    for (std::uint32_t index : tris) highest = std::max(highest, index);
    if (!tris.empty() && highest >= count) {
      if (!g.warnedBadIndex)
        Log::Warning("Renderer: mesh " + mesh->name + " has a triangle index past its " + std::to_string(count) +
                     " vertices; not drawn");
      g.warnedBadIndex = true;
      g.indexCount = 0;
      g.version = mesh->version();
      indexCount = 0;
      return g.vao;
    }
    const std::size_t ibytes = tris.size() * sizeof(std::uint32_t);
    if (ibytes != g.indexBytes) {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), tris.data(), GL_DYNAMIC_DRAW);
      g.indexBytes = ibytes;
    } else {
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), tris.data());
    }
    g.indexCount = static_cast<int>(tris.size());
    g.version = mesh->version();
  }
  indexCount = g.indexCount;
  return g.vao;
}

unsigned GlRenderer::TextureId(const std::shared_ptr<Texture2D>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0 ||
      texture->pixels().size() < static_cast<std::size_t>(texture->width()) * texture->height() * 4) {
    // Untextured surfaces draw with plain white, never with whatever was bound before.
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    return whiteTexture_;
  }
  GpuTexture& g = textures_[texture.get()];
  if (g.id && g.texture.lock() != texture) {
    glDeleteTextures(1, &g.id);
    g = GpuTexture{};
  }
  if (!g.id) {
    g.texture = texture;
    glGenTextures(1, &g.id);
  }
  glBindTexture(GL_TEXTURE_2D, g.id);
  const bool paramsChanged = g.wrap != texture->wrap || g.smooth != texture->smooth;
  if (g.version != texture->version() || g.width != texture->width() || g.height != texture->height() ||
      paramsChanged) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    const bool repeat = texture->wrap == TextureWrap::Repeat;
    // Tiled body pictures are seen small and at grazing angles: mipmaps keep them calm.
    if (texture->smooth && repeat) {
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture->smooth ? GL_LINEAR : GL_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    g.translucent = false;
    const auto& px = texture->pixels();
    for (std::size_t i = 3; i < px.size(); i += 4)
      if (px[i] < 250) {
        g.translucent = true;
        break;
      }
    g.version = texture->version();
    g.width = texture->width();
    g.height = texture->height();
    g.wrap = texture->wrap;
    g.smooth = texture->smooth;
  }
  return g.id;
}

bool GlRenderer::IsBlended(const Material& m) {
  if (m.blend == BlendMode::Alpha || m.color.a < 1.0f) return true;
  // A picture with see-through parts (a decoration layer) is blended whatever its mode says.
  if (!m.mainTexture) return false;
  TextureId(m.mainTexture);
  auto it = textures_.find(m.mainTexture.get());
  return it != textures_.end() && it->second.translucent;
}

void GlRenderer::PurgeCaches() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.mesh.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::DrawMesh(const MeshDraw& draw, const Material& material, bool blended, const Material* layer) {
  const std::shared_ptr<Mesh>& mesh = draw.filter->drawnMesh();
  if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) return;
  int indexCount = 0;
  const unsigned vao = MeshBuffers(mesh, indexCount);
  if (indexCount == 0) return;
  const glm::mat4 model = draw.filter->transform().LocalToWorldMatrix();
  const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix4fv(mu_.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(mu_.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
  glUniform4f(mu_.uvTransform, material.mainTextureScale.x, material.mainTextureScale.y, material.mainTextureOffset.x,
              material.mainTextureOffset.y);
  glUniform4fv(mu_.color, 1, glm::value_ptr(material.color));
  auto surface = [](const Material& m) {
    return glm::vec3(m.glossiness, m.rimStrength, glm::mix(8.0f, 160.0f, glm::clamp(m.glossiness, 0.0f, 1.0f)));
  };
  glUniform3fv(mu_.surface, 1, glm::value_ptr(surface(material)));
  glUniform1i(mu_.lit, material.lit ? 1 : 0);
  glUniform1i(mu_.blended, blended ? 1 : 0);
  glUniform1i(mu_.layer, layer ? 1 : 0);
  if (layer) {
    glUniform4f(mu_.layerUvTransform, layer->mainTextureScale.x, layer->mainTextureScale.y,
                layer->mainTextureOffset.x, layer->mainTextureOffset.y);
    glUniform4fv(mu_.layerColor, 1, glm::value_ptr(layer->color));
    glUniform3fv(mu_.layerSurface, 1, glm::value_ptr(surface(*layer)));
    glActiveTexture(GL_TEXTURE1);
    TextureId(layer->mainTexture);  // binds it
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
  TextureId(material.mainTexture);  // binds it
  glBindVertexArray(vao);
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
  if (batchMvp_ != viewProj_) FlushQuads();
  batchMvp_ = viewProj_;
  PushWorldQuad(corners, SpriteUv(sprite), renderer.color, TextureId(sprite.texture));
}

// ---- Interface ----

void GlRenderer::PushWorldQuad(const glm::vec3 c[4], glm::vec4 uv, glm::vec4 color, unsigned texture) {
  if (texture != batchTexture_) FlushQuads();
  batchTexture_ = texture;
  const QuadVertex v0{c[0], {uv.x, uv.y}, color}, v1{c[1], {uv.z, uv.y}, color}, v2{c[2], {uv.z, uv.w}, color},
      v3{c[3], {uv.x, uv.w}, color};
  quads_.insert(quads_.end(), {v0, v1, v2, v0, v2, v3});
}

void GlRenderer::PushQuad(glm::vec4 rect, glm::vec4 uv, glm::vec4 color, unsigned texture) {
  if (rect.z <= 0.0f || rect.w <= 0.0f || color.a <= 0.0f) return;
  const glm::vec3 corners[4] = {{rect.x, rect.y, 0.0f},
                                {rect.x + rect.z, rect.y, 0.0f},
                                {rect.x + rect.z, rect.y + rect.w, 0.0f},
                                {rect.x, rect.y + rect.w, 0.0f}};
  PushWorldQuad(corners, uv, color, texture);
}

void GlRenderer::FlushQuads() {
  if (quads_.empty()) return;
  glUseProgram(quadProgram_);
  glUniformMatrix4fv(qu_.mvp, 1, GL_FALSE, glm::value_ptr(batchMvp_));
  glUniform1i(qu_.tex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batchTexture_ ? batchTexture_ : whiteTexture_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(QuadVertex)), quads_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_.size()));
  quads_.clear();
}

void GlRenderer::SetScissor(const glm::vec4* rect) {
  FlushQuads();
  if (!rect) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(std::floor(rect->x)), static_cast<GLint>(std::floor(rect->y)),
            static_cast<GLsizei>(std::ceil(rect->z)), static_cast<GLsizei>(std::ceil(rect->w)));
}

void GlRenderer::DrawInterface() {
  FlushQuads();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batchMvp_ = glm::ortho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1.0f, 1.0f);
  batchTexture_ = 0;
  for (Canvas* canvas : UiSystem::CanvasesInOrder()) {
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    scissorStack_.clear();
    DrawUiObject(canvas->gameObject(), true);
    if (!scissorStack_.empty()) SetScissor(nullptr);
  }
  FlushQuads();
  DrawToast();
  FlushQuads();
  SetScissor(nullptr);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawUiObject(GameObject& object, bool isCanvasRoot) {
  if (!object.activeSelf() || object.markedForDestroy()) return;
  auto* rt = object.GetComponent<RectTransform>();
  Canvas* canvas = rt ? rt->canvas() : nullptr;
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  bool clipped = false;
  if (rt && !isCanvasRoot) {
    const glm::vec4 rect = rt->ScreenRect();
    if (auto* image = object.GetComponent<Image>(); image && image->enabled()) {
      glm::vec4 color = image->color;
      if (auto* button = object.GetComponent<Button>(); button && button->enabled())
        color *= !button->interactable ? button->disabledColor
                 : button->isPressed() ? button->pressedColor
                                       : button->normalColor;
      const auto& sprite = image->shownSprite();
      const float ppu = sprite && sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
      DrawImage(rect, sprite, color, image->preserveAspect, scale * 100.0f / ppu);
    }
    if (auto* text = object.GetComponent<Text>(); text && text->enabled()) DrawText(rect, *text, scale);
    if (auto* bar = object.GetComponent<Scrollbar>(); bar && bar->enabled()) DrawScrollbarHandle(rect, *bar, scale);
    // A scrolling list shows its content only inside its own rectangle.
    if (auto* list = object.GetComponent<ScrollList>(); list && list->enabled()) {
      glm::vec4 clip = scissorStack_.empty() ? rect : Intersect(scissorStack_.back(), rect);
      scissorStack_.push_back(clip);
      SetScissor(&scissorStack_.back());
      clipped = true;
    }
  }
  for (const auto& child : object.children()) DrawUiObject(*child, false);
  if (clipped) {
    scissorStack_.pop_back();
    SetScissor(scissorStack_.empty() ? nullptr : &scissorStack_.back());
  }
}

void GlRenderer::DrawImage(glm::vec4 rect, const std::shared_ptr<Sprite>& sprite, glm::vec4 color,
                           bool preserveAspect, float borderScale) {
  if (!sprite) {
    PushQuad(rect, {0, 0, 1, 1}, color, whiteTexture_);
    return;
  }
  const unsigned tex = TextureId(sprite->texture);
  const glm::vec4 uv = SpriteUv(*sprite);
  glm::vec4 r = sprite->rect;
  if ((r.z <= 0.0f || r.w <= 0.0f) && sprite->texture)
    r = {0.0f, 0.0f, static_cast<float>(sprite->texture->width()), static_cast<float>(sprite->texture->height())};
  const glm::vec4 border = sprite->border;
  const bool sliced = border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0;
  if (!sliced) {
    if (preserveAspect && r.z > 0 && r.w > 0) {
      const float aspect = r.z / r.w;
      glm::vec4 fit = rect;
      if (rect.z / rect.w > aspect) {
        fit.z = rect.w * aspect;
        fit.x += (rect.z - fit.z) * 0.5f;
      } else {
        fit.w = rect.z / aspect;
        fit.y += (rect.w - fit.w) * 0.5f;
      }
      rect = fit;
    }
    PushQuad(rect, uv, color, tex);
    return;
  }
  // Nine slices: corners keep their size, edges stretch one way, the centre both ways.
  float bl = border.x * borderScale, bb = border.y * borderScale, br = border.z * borderScale,
        bt = border.w * borderScale;
  const float shrinkX = bl + br > rect.z ? rect.z / (bl + br) : 1.0f;
  const float shrinkY = bb + bt > rect.w ? rect.w / (bb + bt) : 1.0f;
  bl *= shrinkX;
  br *= shrinkX;
  bb *= shrinkY;
  bt *= shrinkY;
  const float xs[4] = {rect.x, rect.x + bl, rect.x + rect.z - br, rect.x + rect.z};
  const float ys[4] = {rect.y, rect.y + bb, rect.y + rect.w - bt, rect.y + rect.w};
  const float tw = sprite->texture ? static_cast<float>(sprite->texture->width()) : 1.0f;
  const float th = sprite->texture ? static_cast<float>(sprite->texture->height()) : 1.0f;
  const float us[4] = {uv.x, (r.x + border.x) / tw, (r.x + r.z - border.z) / tw, uv.z};
  const float vs[4] = {uv.y, 1.0f - (r.y + border.y) / th, 1.0f - (r.y + r.w - border.w) / th, uv.w};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      PushQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, color, tex);
}

void GlRenderer::DrawText(glm::vec4 rect, const Text& text, float scale) {
  if (text.text.empty() || text.color.a <= 0.0f) return;
  const int pixelSize = static_cast<int>(std::lround(text.fontSize * scale));
  const TextImage& image = text_.Get(text.text, pixelSize, glm::vec3(text.color), text.bold, text.outlineColor,
                                     text.alignment, static_cast<int>(std::floor(rect.z)));
  if (!image.texture) return;
  const int a = static_cast<int>(text.alignment);
  const int column = a % 3;  // left, centre, right
  const int row = a / 3;     // upper, middle, lower
  float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.z - image.width) * 0.5f : rect.x + rect.z - image.width;
  float y = row == 0 ? rect.y + rect.w - image.height
            : row == 1 ? rect.y + (rect.w - image.height) * 0.5f
                       : rect.y;
  // Whole pixels keep the glyphs sharp.
  x = std::round(x);
  y = std::round(y);
  PushQuad({x, y, static_cast<float>(image.width), static_cast<float>(image.height)}, {0.0f, 1.0f, 1.0f, 0.0f},
           {1.0f, 1.0f, 1.0f, text.color.a}, image.texture);
}

void GlRenderer::DrawScrollbarHandle(glm::vec4 rect, const Scrollbar& bar, float scale) {
  const float size = std::clamp(bar.size, 0.05f, 1.0f);
  const float value = std::clamp(bar.value, 0.0f, 1.0f);
  const float inset = std::min(rect.z, rect.w) * 0.15f;
  glm::vec4 handle = rect;
  if (rect.w >= rect.z) {
    const float len = rect.w * size;
    handle = {rect.x + inset, rect.y + (rect.w - len) * value, rect.z - 2 * inset, len};
  } else {
    const float len = rect.z * size;
    handle = {rect.x + (rect.z - len) * value, rect.y + inset, len, rect.w - 2 * inset};
  }
  auto sprite = Resources::LoadSprite("ui/scroll_handle");
  const float ppu = sprite && sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
  DrawImage(handle, sprite, {1.0f, 1.0f, 1.0f, 0.85f}, false, scale * 100.0f / ppu);
}

void GlRenderer::DrawToast() {
  const std::string& message = Toast::Current();
  if (message.empty()) return;
  // Toasts follow the portrait reference (1080 x 1920) like the canvases do.
  const float scale = std::min(width_ / 1080.0f, height_ / 1920.0f);
  const float maxWidth = width_ * 0.8f;
  Text text;
  text.text = message;
  text.fontSize = 42.0f;
  text.color = {1.0f, 1.0f, 1.0f, 1.0f};
  const int pixelSize = std::max(12, static_cast<int>(std::lround(text.fontSize * scale)));
  const TextImage& image =
      text_.Get(message, pixelSize, glm::vec3(1.0f), false, glm::vec4(0.0f), TextAlign::MiddleCenter,
                static_cast<int>(maxWidth));
  if (!image.texture) return;
  const float padX = pixelSize * 1.0f, padY = pixelSize * 0.6f;
  const glm::vec4 box{std::round((width_ - image.width) * 0.5f - padX), std::round(height_ * 0.2f),
                      image.width + 2 * padX, image.height + 2 * padY};
  auto panel = Resources::LoadSprite("ui/panel");
  const float ppu = panel && panel->pixelsPerUnit > 0.0f ? panel->pixelsPerUnit : 100.0f;
  DrawImage(box, panel, {0.12f, 0.10f, 0.16f, 0.82f}, false, scale * 100.0f / ppu * 0.6f);
  PushQuad({box.x + padX, box.y + padY, static_cast<float>(image.width), static_cast<float>(image.height)},
           {0.0f, 1.0f, 1.0f, 0.0f}, {1, 1, 1, 1}, image.texture);
}

// ---- Reading back and showing ----

bool GlRenderer::ReadPixels(Texture2D& out) {
  if (!ready_ || !haveFrame_) return false;
  GLuint source = fbo_;
  if (samples_ > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolveFbo_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  out.Resize(width_, height_);
  std::vector<std::uint8_t>& pixels = out.MutablePixels();
  pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL hands rows bottom first; pictures keep the top row first.
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> swap(row);
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = pixels.data() + y * row;
    std::uint8_t* b = pixels.data() + (height_ - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  // The frame is opaque, whatever the blended layers left in the alpha channel.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  out.MarkChanged();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

void GlRenderer::BlitToDefault() {
  if (!ready_ || !haveFrame_ || direct_) return;
  glDisable(GL_SCISSOR_TEST);
  GLuint source = fbo_;
  if (samples_ > 1) {
    // Resolve first: a multisampled blit to the window needs identical formats, which the
    // window's buffer need not have.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolveFbo_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

}  // namespace engine
