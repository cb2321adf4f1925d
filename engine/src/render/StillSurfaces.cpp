/*
 * Compares each frame's opaque items with those of the frame before, counts how long each has
 * looked the same, and from that decides what the kept picture shows, when it must be drawn again
 * and which part of the screen the rest can cover. Update does this in a fixed order: the moving
 * area is measured last because it reads the marks set just before. Those marks go by position in
 * the draw list, so they hold only for the list last passed in.
 */
#include "render/StillSurfaces.h"

#include "engine/render/Renderers.h"

namespace engine {

// Floats are compared exactly, so the slightest camera movement is another view and makes Update
// start over.
bool FrameView::operator==(const FrameView& o) const {
  return width == o.width && height == o.height && viewProj == o.viewProj && eye == o.eye &&
         backgroundBottom == o.backgroundBottom && backgroundTop == o.backgroundTop &&
         light.direction == o.light.direction && light.color == o.light.color && light.ambient == o.light.ambient;
}

// unchangedFrames is left out, so a surface still matches its earlier self after its count has
// gone up.
bool StillSurfaces::Surface::SameLook(const Surface& o) const {
  return SameSurface(o) && mesh == o.mesh && meshVersion == o.meshVersion && model == o.model && layer == o.layer &&
         look == o.look && layerLook == o.layerLook;
}

// Without a material the default Look is returned, so two items lacking a layer compare equal
// there.
StillSurfaces::Look StillSurfaces::LookOf(const Material* m) {
  Look look;
  if (!m) return look;
  look.color = m->color;
  look.texture = m->mainTexture.get();
  look.textureVersion = m->mainTexture ? m->mainTexture->version() : 0;
  look.uv = {m->mainTextureScale, m->mainTextureOffset};
  look.glossiness = m->glossiness;
  look.rimStrength = m->rimStrength;
  look.metallic = m->metallic;
  look.sparkle = m->sparkle;
  look.lit = m->lit;
  look.doubleSided = m->doubleSided;
  return look;
}

StillSurfaces::Surface StillSurfaces::SurfaceOf(const DrawItem& item) {
  Surface s;
  s.filter = item.filter;
  s.material = item.material;
  const auto& mesh = item.filter->drawnMesh();
  s.mesh = mesh.get();
  s.meshVersion = mesh ? mesh->version() : 0;
  s.model = item.filter->transform().LocalToWorldMatrix();
  s.layer = item.layer;
  s.look = LookOf(&item.surface());
  s.layerLook = LookOf(item.layerSurface());
  return s;
}

// The counts go with previous_, so after this no surface is back in the picture before its ninth
// frame.
void StillSurfaces::Forget() {
  haveView_ = false;
  previous_.clear();
  kept_.clear();
  inPicture_.clear();
  redraw_ = false;
  movingArea_ = glm::ivec4(0);
}

void StillSurfaces::Update(const FrameView& view, const DrawList& list) {
  if (!haveView_ || !(view == view_)) {
    // Another view or light: every surface looks different.
    Forget();
    view_ = view;
    haveView_ = true;
  }
  const auto& items = list.items();
  const std::size_t opaque = list.opaqueCount();
  current_.clear();
  for (std::size_t i = 0; i < opaque; ++i) {
    Surface s = SurfaceOf(items[i]);
    for (const Surface& p : previous_)
      if (p.SameLook(s)) {
        // A surface without a match keeps 0, so it reaches kFramesStill (8) on its ninth frame in
        // a row with one look.
        s.unchangedFrames = p.unchangedFrames + 1;
        break;
      }
    current_.push_back(s);
  }
  std::swap(previous_, current_);
  const std::vector<Surface>& now = previous_;

  // The picture holds as long as everything in it is still there unchanged and nothing
  // else has come to rest; otherwise it is drawn again of what is still now.
  bool holds = !kept_.empty();
  for (const Surface& k : kept_) {
    bool found = false;
    for (const Surface& s : now) found = found || s.SameLook(k);
    holds = holds && found;
  }
  // A surface still counting does not spoil the picture; one that has rested long enough but is
  // missing from it does.
  for (const Surface& s : now) {
    if (s.unchangedFrames < kFramesStill) continue;
    bool kept = false;
    for (const Surface& k : kept_) kept = kept || k.SameLook(s);
    holds = holds && kept;
  }
  redraw_ = false;
  if (!holds) {
    kept_.clear();
    for (const Surface& s : now)
      if (s.unchangedFrames >= kFramesStill) kept_.push_back(s);
    // With nothing at rest there is no picture to draw, and the next frame tries again.
    redraw_ = !kept_.empty();
  }
  inPicture_.assign(opaque, false);
  for (std::size_t i = 0; i < opaque; ++i)
    for (const Surface& k : kept_)
      if (k.SameLook(now[i])) inPicture_[i] = true;
  FindMovingArea(list);
}

void StillSurfaces::FindMovingArea(const DrawList& list) {
  const auto& items = list.items();
  // Starts inside out, so that with nothing moving the rectangle ends up empty: at 800 x 600, from
  // is (797, 597) and to is (3, 3).
  glm::vec2 lo(static_cast<float>(view_.width), static_cast<float>(view_.height)), hi(0.0f);
  bool whole = false;
  for (std::size_t i = 0; i < items.size() && !whole; ++i) {
    // Items past the opaque ones have no mark, so they count as moving.
    if (still(i)) continue;
    const DrawItem& item = items[i];
    const auto* mesh = item.filter ? item.filter->drawnMesh().get() : nullptr;
    if (!mesh) {
      whole = true;  // a sprite: not worth working out
      break;
    }
    if (mesh->vertexCount() == 0) continue;
    const glm::vec3 a = mesh->boundsMin(), b = mesh->boundsMax();
    const glm::mat4 toClip = view_.viewProj * item.filter->transform().LocalToWorldMatrix();
    for (int corner = 0; corner < 8; ++corner) {
      // The bits of `corner` pick the sides of the box: 5 takes b.x, a.y and b.z.
      const glm::vec4 clip = toClip * glm::vec4(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z, 1);
      if (clip.w <= 1e-4f) {
        whole = true;  // reaches behind the eye
        break;
      }
      const glm::vec2 screen = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(view_.width, view_.height);
      lo = glm::min(lo, screen);
      hi = glm::max(hi, screen);
    }
  }
  if (whole) {
    movingArea_ = {0, 0, view_.width, view_.height};
    return;
  }
  // A margin for rounding at the edges and for the strip that smooths an outline.
  const glm::ivec2 from =
      glm::clamp(glm::ivec2(glm::floor(lo)) - kMovingAreaMargin, glm::ivec2(0), glm::ivec2(view_.width, view_.height));
  // For example, x from 100.6 to 120.4 becomes 97 to 124, 27 pixels wide.
  const glm::ivec2 to =
      glm::clamp(glm::ivec2(glm::ceil(hi)) + kMovingAreaMargin, glm::ivec2(0), glm::ivec2(view_.width, view_.height));
  movingArea_ = to.x > from.x && to.y > from.y ? glm::ivec4(from, to - from) : glm::ivec4(0);
}

}  // namespace engine
