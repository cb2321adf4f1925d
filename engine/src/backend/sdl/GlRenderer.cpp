/*
 * Draws a frame: the surfaces seen by the main camera, then the interface on top. RenderFrame
 * builds the draw list and draws opaque surfaces, their outline strips and blended items in that
 * order, since each step relies on the depths left by the one before. When the target is not
 * multisampled, surfaces that stay still can be kept in a separate picture, copied in each frame,
 * so that only the moving ones are shaded again. Init must succeed before RenderFrame does
 * anything, and both need the GL context current, as does Release.
 */
#include "backend/sdl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/UnusedAssets.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"
#include "core/FrameSplit.h"
#include "render/PassTimes.h"

#ifndef GLOOPERY_FONT_PATH
// The build can name another font by defining this macro itself.
#define GLOOPERY_FONT_PATH "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

namespace engine {
namespace {

// What the renderer works out on the processor (not a drawing call): counted as the game's
// step of the frame.
class ProcessorWork {
 public:
  // Times its own scope: the clock starts here and the destructor reports the milliseconds, so the
  // braces around an instance decide what is counted.
  ProcessorWork() : start_(std::chrono::steady_clock::now()) {}
  ~ProcessorWork() {
    internal::AddRendererWork(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

// The interface keeps references to the three caches, so it shares their textures and its quads go
// into the same batch as the world's sprites.
GlRenderer::GlRenderer() : text_(GLOOPERY_FONT_PATH), interface_(quads_, textures_, text_) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init() {
  if (ready_) return true;
  if (!programs_.Build()) return false;
  textures_.Init();
  quads_.Init(programs_.quad, textures_.white());
  glGenVertexArrays(1, &emptyVao_);
  // The outline strips: position, normal, uv, then the offset out and the coverage.
  glGenVertexArrays(1, &fringeVao_);
  glGenBuffers(1, &fringeVbo_);
  glBindVertexArray(fringeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, fringeVbo_);
  // 3 + 3 + 2 + 3 floats make 44 bytes with no padding. A field added to the vertex stops the
  // build here until the attributes below are adapted.
  static_assert(sizeof(FringeVertex) == 11 * sizeof(float));
  const GLsizei stride = sizeof(FringeVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FringeVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FringeVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FringeVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FringeVertex, offset)));
  glBindVertexArray(0);
  // The buffer has no storage yet; zero makes the first strip allocate it.
  fringeBytes_ = 0;
  text_.Init();
  ready_ = true;
  return true;
}

// Every name and size goes back to zero and ready_ to false, so Init can build everything again
// afterwards.
void GlRenderer::Release() {
  text_.Clear();
  meshes_.Release();
  textures_.Release();
  target_.Release();
  stillPicture_.Release();
  still_.Forget();
  quads_.Release();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (fringeVao_) glDeleteVertexArrays(1, &fringeVao_);
  if (fringeVbo_) glDeleteBuffers(1, &fringeVbo_);
  emptyVao_ = fringeVao_ = fringeVbo_ = 0;
  fringeBytes_ = 0;
  programs_.Release();
  ready_ = false;
}

// Charges the time since the previous mark to `pass`. GL only queues its commands, so glFinish
// waits until they are carried out; otherwise their cost would turn up in some later pass. Without
// per-pass timing this returns before that wait.
void GlRenderer::MarkPass(std::string_view pass) {
  PassTimes* times = PassTimes::Attached();
  if (!times || !times->perPass) return;
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  times->Pass(std::string(pass)).Add(std::chrono::duration<double, std::milli>(now - passStart_).count());
  passStart_ = now;
}

void GlRenderer::RenderFrame(int width, int height) {
  if (!ready_ || width <= 0 || height <= 0 || !target_.Begin(width, height)) return;
  // The new number makes every mesh program's shared uniforms out of date, see SetFrameUniforms.
  ++frame_;
  // Work still queued from before is finished first, so that it is not charged to this frame's
  // first pass.
  if (PassTimes::Attached()) {
    glFinish();
    passStart_ = std::chrono::steady_clock::now();
  }
  Camera* camera = Camera::main();
  static const Camera defaults;  // once: a component allocates its life token
  const Camera& look = camera ? *camera : defaults;
  view_.width = width;
  view_.height = height;
  view_.backgroundBottom = look.backgroundBottom;
  view_.backgroundTop = look.backgroundTop;
  bool keepStill = false;
  if (camera) {
    const ProcessorWork work;
    drawList_.Build(*camera);
    view_.viewProj = viewProj_ = camera->ProjectionMatrix() * camera->ViewMatrix();
    view_.eye = camera->transform().position();
    view_.light = drawList_.light();
    // A hardware GPU shades the whole frame in far less than a frame's time; the copy would
    // only cost it the picture's memory.
    keepStill = keepStill_ && !target_.multisampled();
  }
  if (keepStill) {
    {
      const ProcessorWork work;
      still_.Update(view_, drawList_);
    }
    // With nothing still there is no picture worth copying, and the frame is drawn in the ordinary
    // way.
    keepStill = still_.any();
    if (keepStill && still_.redraw()) {
      if (stillPicture_.BeginDrawing(width, height)) {
        DrawStillPicture(view_);
        MarkPass("still picture: drawn again");
      } else {
        // If the picture's buffer cannot be made, the still surfaces are forgotten and this frame
        // draws everything itself.
        still_.Forget();
        keepStill = false;
      }
    }
  } else {
    // The picture is not followed in such a frame, so what is known about it must not be used
    // later.
    still_.Forget();
  }

  // Drawing the still picture may have left its own buffer bound, so the target is bound again.
  // The scissor and the depth mask are reset too, because both limit what glClear touches.
  glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  bool stillDepths = false;
  const glm::ivec4 movingArea = still_.movingArea();
  if (keepStill) {
    // Depths outside the moving area are never tested: left as they were.
    stillDepths = stillPicture_.CopyTo(target_.framebuffer(), movingArea);
    if (!stillDepths) glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    MarkPass("still picture: copied");
  } else {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    DrawBackground(view_);
    MarkPass("clear and background");
  }
  if (camera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const glm::ivec4 area = movingArea;
    // The moving surfaces must vanish behind still ones, but the copied picture has no depths
    // here. The still surfaces are drawn once more into the depth buffer alone, with colour writes
    // off and cut to the moving area.
    if (keepStill && !stillDepths && area.z > 0 && area.w > 0) {
      // Only where something is drawn over the picture.
      const auto& items = drawList_.items();
      glEnable(GL_SCISSOR_TEST);
      glScissor(area.x, area.y, area.z, area.w);
      glUseProgram(programs_.depth.id);
      glUniformMatrix4fv(programs_.depth.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      for (std::size_t i = 0; i < drawList_.opaqueCount(); ++i)
        if (still_.still(i)) DrawDepth(items[i]);
      // The colour mask and the scissor would also hold back everything drawn later, so both are
      // undone at once.
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glDisable(GL_SCISSOR_TEST);
      MarkPass("still picture: depth");
    }
    const bool smooth = SmoothingEdges();
    // Over the picture, what the moving surfaces cover is marked: the still surfaces'
    // outlines, smoothed in the picture over what lay behind them there, are smoothed again
    // over the moving surfaces that now lie behind them.
    const bool markMoving = smooth && keepStill;
    if (markMoving) {
      glEnable(GL_STENCIL_TEST);
      glStencilMask(0xff);
      glStencilFunc(GL_ALWAYS, 1, 0xff);
      // The mark is written only where the depth test passes, so a moving surface hidden behind a
      // still one leaves none there.
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    DrawOpaque(keepStill);
    if (markMoving) glDisable(GL_STENCIL_TEST);
    if (smooth) {
      // Over the picture only the moving surfaces need strips, as the still ones were smoothed
      // when it was drawn; otherwise all opaque surfaces do.
      DrawFringes([&](std::size_t i) { return !keepStill || !still_.still(i); });
      if (markMoving) SmoothStillOutlinesOverMoving();
      MarkPass("outlines smoothed");
    }
    DrawBlended();
    MarkPass("blended");
  }

  // Drawn without a camera as well, over the bare background.
  interface_.Draw(width, height);
  MarkPass("interface");
  target_.MarkDrawn();
  text_.EndFrame();
  // Searching the caches for dead entries is spread out to one frame in 120 unless it was asked
  // for.
  if (frame_ % 120 == 0 || internal::TakeUnloadUnusedAssetsRequest()) {
    meshes_.PurgeExpired();
    fringe_.PurgeExpired();
    textures_.PurgeExpired();
    drawList_.PurgeExpired();
  }
  glBindVertexArray(0);
  // When only whole frames are timed, this single wait puts the drawing inside the measured time.
  // With per-pass timing the last MarkPass has already waited.
  if (PassTimes* times = PassTimes::Attached(); times && !times->perPass) glFinish();
}

// Expects the picture's buffer to be bound by BeginDrawing. It repeats the ordinary frame's steps
// for the still opaque surfaces, so that the copy looks as if they had been drawn in place.
void GlRenderer::DrawStillPicture(const FrameView& view) {
  glViewport(0, 0, view.width, view.height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  DrawBackground(view);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  const auto& items = drawList_.items();
  for (std::size_t i = 0; i < drawList_.opaqueCount(); ++i)
    if (still_.still(i)) DrawMesh(items[i], false);
  if (SmoothingEdges()) DrawFringes([&](std::size_t i) { return still_.still(i); });
}

// Must run after the moving surfaces' own strips: the marks come from DrawOpaque, and the areas
// read here from the strips just built.
void GlRenderer::SmoothStillOutlinesOverMoving() {
  // Where the moving surfaces lie on screen, as their strips found: only there can the
  // stencil be marked, and the still strips' quads elsewhere are left out (a software
  // rasterizer sets up every triangle it is given).
  glm::ivec2 lo(view_.width, view_.height), hi(0);
  const auto& items = drawList_.items();
  for (std::size_t i = 0; i < drawList_.opaqueCount(); ++i) {
    if (still_.still(i)) continue;
    const glm::ivec4 on = fringe_.ScreenArea(items[i].filter->drawnMesh());
    if (on.z <= 0 || on.w <= 0) continue;
    lo = glm::min(lo, glm::ivec2(on.x, on.y));
    hi = glm::max(hi, glm::ivec2(on.x + on.z, on.y + on.w));
  }
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  const glm::ivec4 marked(lo, hi - lo);
  glEnable(GL_STENCIL_TEST);
  // The marks are read but not altered, so overlapping strips all see the same ones. The full mask
  // is put back afterwards because glClear obeys it for the stencil.
  glStencilMask(0);
  glStencilFunc(GL_EQUAL, 1, 0xff);
  DrawFringes([&](std::size_t i) { return still_.still(i); }, &marked);
  glStencilMask(0xff);
  glDisable(GL_STENCIL_TEST);
}

template <class Wanted>
void GlRenderer::DrawFringes(Wanted wanted, const glm::ivec4* within) {
  const auto& items = drawList_.items();
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Over what lies behind the outline, never over the surface in front of it.
  glDepthFunc(GL_LEQUAL);
  // A strip is partly transparent, so it must not leave depths that would hide what is drawn after
  // it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  for (std::size_t i = 0; i < drawList_.opaqueCount(); ++i)
    if (wanted(i)) DrawFringe(items[i], within);
  // Puts back the state opaque drawing expects, so calls can follow one another in any order.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

void GlRenderer::DrawFringe(const DrawItem& item, const glm::ivec4* within) {
  const std::shared_ptr<Mesh>& mesh = item.filter->drawnMesh();
  if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) return;
  // The strip takes the surface's own features plus kFringe, so it is lit and coloured like the
  // surface whose edge it softens.
  MeshProgram* program = programs_.Mesh(FeaturesOf(item, false) | MeshProgram::kFringe);
  if (!program) return;
  const glm::mat4 model = item.filter->transform().LocalToWorldMatrix();
  const std::vector<FringeVertex>* strip = nullptr;
  {
    const ProcessorWork work;
    strip = &fringe_.Build(mesh, model, viewProj_, view_.width, view_.height, !item.surface().doubleSided);
    if (within) {
      // Picks from the strip just built the quads that touch the area. They go into a scratch
      // vector that the next such call overwrites, so it must be drawn before then.
      fringe_.QuadsWithin(mesh, *within, fringeWithin_);
      strip = &fringeWithin_;
    }
  }
  if (strip->empty()) return;
  MeshProgram& p = *program;
  glUseProgram(p.id);
  SetFrameUniforms(p);
  SetSurface(p, item, model);
  glBindVertexArray(fringeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, fringeVbo_);
  const std::size_t bytes = strip->size() * sizeof(FringeVertex);
  // All strips share one buffer, which grows to twice the need: 1000 vertices are 44,000 bytes and
  // reserve 88,000, so strips of up to 2000 vertices then fit without new storage.
  if (bytes > fringeBytes_) {
    fringeBytes_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fringeBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), strip->data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(strip->size()));
}

void GlRenderer::DrawBackground(const FrameView& view) {
  // With the depth test off GL writes no depth either, so the background stays behind everything.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(programs_.background.id);
  glUniform4fv(programs_.background.bottom, 1, glm::value_ptr(view.backgroundBottom));
  glUniform4fv(programs_.background.top, 1, glm::value_ptr(view.backgroundTop));
  glBindVertexArray(emptyVao_);
  // The bound vertex array has no attributes, so the vertex shader gets nothing but the number of
  // each of the 1536 vertices.
  glDrawArrays(GL_TRIANGLES, 0, 16 * 16 * 6);
}

// Uniform values stay with their program, so those shared by all surfaces are loaded once per
// program and frame. `p` must be the program in use, since glUniform calls act on that one.
void GlRenderer::SetFrameUniforms(MeshProgram& p) {
  if (p.frameSet == frame_) return;
  p.frameSet = frame_;
  const DrawLight& light = view_.light;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  // Worked out once here rather than for every pixel.
  const glm::vec3 lightTo = glm::normalize(-light.direction);
  const glm::vec3 rimLight = light.ambient + light.color * 0.6f;
  glUniform3fv(p.lightTo, 1, glm::value_ptr(lightTo));
  glUniform3fv(p.rimLight, 1, glm::value_ptr(rimLight));
  glUniform3fv(p.lightColor, 1, glm::value_ptr(light.color));
  glUniform3fv(p.ambient, 1, glm::value_ptr(light.ambient));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(view_.eye));
  glUniform1i(p.tex, 0);
  glUniform1i(p.layerTex, 1);
  // Clip space is 2 units across, so one pixel of an 800 wide view is 2 / 800 = 0.0025. Builds
  // that do not use the uniform have location -1 and skip this.
  if (p.pixelToClip >= 0)
    glUniform2f(p.pixelToClip, 2.0f / static_cast<float>(view_.width), 2.0f / static_cast<float>(view_.height));
}

// Items before opaqueCount() are the opaque ones. With `skipStill` those already in the copied
// picture are left out.
void GlRenderer::DrawOpaque(bool skipStill) {
  const auto& items = drawList_.items();
  for (std::size_t i = 0; i < drawList_.opaqueCount(); ++i) {
    if (skipStill && still_.still(i)) continue;
    DrawMesh(items[i], false);
    MarkPass(items[i].renderer->gameObject().name);
  }
}

void GlRenderer::DrawBlended() {
  const auto& items = drawList_.items();
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended items are tested against the opaque depths but write none, so they do not cut holes
  // into each other; what lies on top is decided by list order.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  for (std::size_t i = drawList_.opaqueCount(); i < items.size(); ++i) {
    if (items[i].sprite) {
      glDisable(GL_CULL_FACE);
      DrawWorldSprite(*items[i].sprite);
    } else {
      quads_.Flush();  // sprites gathered so far lie under this layer
      DrawMesh(items[i], true);
    }
  }
  // The last sprites need the blending and depth state set above, so they go out before it is
  // changed.
  quads_.Flush();
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
