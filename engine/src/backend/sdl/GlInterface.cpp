/*
 * Paints the user interface over whatever the frame already holds. Draw sets up blending and a
 * pixel projection, then walks the active canvases; DrawObject recurses through the object tree,
 * and its helpers turn images, texts and handles into quads pushed to the shared batch. Painting
 * order is tree order, a parent before its children, with the toast last. scissorStack_ holds the
 * clip rectangles of the lists being walked, innermost at the back, and a DrawObject call that
 * pushes one pops it before returning.
 */
#include "backend/sdl/GlInterface.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "backend/sdl/GlQuadBatch.h"
#include "backend/sdl/GlTextureCache.h"
#include "backend/sdl/TextCache.h"
#include "engine/core/GameObject.h"
#include "engine/assets/Resources.h"
#include "engine/ui/ScrollbarHandle.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

// Rectangles are x, y, width, height. Two that do not meet give size zero, not a negative one: x
// from 0 to 100 against 150 to 200 gives x0 = 150, x1 = 100 and a width of max(0, -50) = 0.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void GlInterface::Draw(int width, int height) {
  // Quads gathered earlier must go out before the blend and depth state changes, because GL
  // applies the state in force when they are drawn.
  quads_.Flush();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives 0.5 +
  // 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // One unit is one pixel, the origin is at the lower left and y points up; the rectangle
  // arithmetic below relies on that.
  quads_.SetTransform(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
  for (Canvas* canvas : UiSystem::CanvasesInOrder()) {
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    scissorStack_.clear();
    DrawObject(canvas->gameObject(), true);
    if (!scissorStack_.empty()) quads_.SetScissor(nullptr);
  }
  quads_.Flush();
  DrawToast(width, height);
  quads_.Flush();
  quads_.SetScissor(nullptr);
  // Depth writes come back on because glClear leaves the depth buffer alone while they are masked.
  glDepthMask(GL_TRUE);
}

// Returning early for an inactive or dying object hides its whole subtree, since the children are
// reached from here alone. A canvas root skips its own graphics and goes straight to its children.
void GlInterface::DrawObject(GameObject& object, bool isCanvasRoot) {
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
      // Converts border texels to screen pixels relative to 100 pixels per unit, which is also the
      // fallback. A sprite of 200 pixels per unit at canvas scale 1.5 gets a border scale of 1.5 *
      // 100 / 200 = 0.75.
      const float ppu = sprite && sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
      DrawImage(rect, sprite, color, image->preserveAspect, scale * 100.0f / ppu);
    }
    if (auto* text = object.GetComponent<Text>(); text && text->enabled()) DrawText(rect, *text, scale);
    if (auto* bar = object.GetComponent<Scrollbar>(); bar && bar->enabled()) DrawScrollbarHandle(rect, *bar, scale);
    // A scrolling list shows its content only inside its own rectangle.
    if (auto* list = object.GetComponent<ScrollList>(); list && list->enabled()) {
      // A list inside another list may show no more than the outer one lets through, so its
      // rectangle is cut down to the clip in force.
      glm::vec4 clip = scissorStack_.empty() ? rect : Intersect(scissorStack_.back(), rect);
      scissorStack_.push_back(clip);
      quads_.SetScissor(&scissorStack_.back());
      clipped = true;
    }
  }
  // The rows of a long list that lie outside its window are not drawn at all.
  const GameObject* parent = object.parent();
  const ScrollList* list = parent ? parent->GetComponent<ScrollList>() : nullptr;
  // Applies just to the direct children of the list's content object; deeper descendants are left
  // to the scissor.
  const bool cull = list && list->content == &object && !scissorStack_.empty();
  for (const auto& child : object.children()) {
    if (cull && child->activeSelf())
      if (auto* childRect = child->GetComponent<RectTransform>()) {
        const glm::vec4 shown = Intersect(scissorStack_.back(), childRect->ScreenRect());
        // Skips the row with everything below it, so a child reaching out of its row's rectangle
        // vanishes together with the row.
        if (shown.z <= 0.0f || shown.w <= 0.0f) continue;
      }
    DrawObject(*child, false);
  }
  // Comes after the children so that they are drawn under the clip; the enclosing list's clip, or
  // none, then returns for the siblings that follow.
  if (clipped) {
    scissorStack_.pop_back();
    quads_.SetScissor(scissorStack_.empty() ? nullptr : &scissorStack_.back());
  }
}

void GlInterface::DrawImage(glm::vec4 rect, const std::shared_ptr<Sprite>& sprite, glm::vec4 color,
                           bool preserveAspect, float borderScale) {
  // Without a sprite the rectangle is filled with the plain colour, by tinting the white texture.
  if (!sprite) {
    quads_.Push(rect, {0, 0, 1, 1}, color, textures_.white());
    return;
  }
  const unsigned tex = textures_.Bind(sprite->texture);
  const glm::vec4 uv = SpriteUv(*sprite);
  glm::vec4 r = sprite->rect;
  // A sprite with an empty rectangle stands for its whole texture.
  if ((r.z <= 0.0f || r.w <= 0.0f) && sprite->texture)
    r = {0.0f, 0.0f, static_cast<float>(sprite->texture->width()), static_cast<float>(sprite->texture->height())};
  const glm::vec4 border = sprite->border;
  const bool sliced = border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0;
  if (!sliced) {
    // The aspect ratio is kept for sprites without a border only; a sliced one fills its
    // rectangle.
    if (preserveAspect && r.z > 0 && r.w > 0) {
      const float aspect = r.z / r.w;
      glm::vec4 fit = rect;
      // Too wide a rectangle loses width, too tall a one loses height, and the picture is centred
      // in the rest. A square sprite in 200 x 100 has aspect 1 against 2, so its width becomes 100
      // and x moves by 50.
      if (rect.z / rect.w > aspect) {
        fit.z = rect.w * aspect;
        fit.x += (rect.z - fit.z) * 0.5f;
      } else {
        fit.w = rect.z / aspect;
        fit.y += (rect.w - fit.w) * 0.5f;
      }
      rect = fit;
    }
    quads_.Push(rect, uv, color, tex);
    return;
  }
  // Nine slices: corners keep their size, edges stretch one way, the centre both ways.
  float bl = border.x * borderScale, bb = border.y * borderScale, br = border.z * borderScale,
        bt = border.w * borderScale;
  // Borders that do not fit are shrunk in proportion so that the middle slice never gets a
  // negative size: 30 + 30 in a width of 40 gives a factor of 2/3, so 20 each and an empty centre.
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
  // Texture cuts use the border in texels, unscaled, while the screen cuts above use the scaled
  // one; that difference is what resizes the corners.
  const float us[4] = {uv.x, (r.x + border.x) / tw, (r.x + r.z - border.z) / tw, uv.z};
  // Sprite rectangles count y from the bottom, but the texture's first row is the top, hence 1 -
  // y. With a texture 64 high, a rectangle from y 0 and a bottom border of 16, the lower cut is at
  // 1 - 16/64 = 0.75.
  const float vs[4] = {uv.y, 1.0f - (r.y + border.y) / th, 1.0f - (r.y + r.w - border.w) / th, uv.w};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      quads_.Push({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, color, tex);
}

void GlInterface::DrawText(glm::vec4 rect, const Text& text, float scale) {
  if (text.text.empty() || text.color.a <= 0.0f) return;
  // The image is requested at its final pixel size, so it is drawn one to one and not stretched.
  const int pixelSize = static_cast<int>(std::lround(text.fontSize * scale));
  const TextImage& image = text_.Get(text.text, pixelSize, glm::vec3(text.color), text.bold, text.outlineColor,
                                     text.alignment, static_cast<int>(std::floor(rect.z)));
  if (!image.texture) return;
  // Relies on the alignments being numbered row by row from the upper left: 5 gives column 2 and
  // row 1, so right and middle.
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
  // v runs from 1 at the bottom to 0 at the top because the image's first row is its top. The text
  // colour is already in the image, so the quad is white and adds just the alpha; a fade asks for
  // the same image.
  quads_.Push({x, y, static_cast<float>(image.width), static_cast<float>(image.height)}, {0.0f, 1.0f, 1.0f, 0.0f},
           {1.0f, 1.0f, 1.0f, text.color.a}, image.texture);
}

// Draws nothing when there is no handle rectangle. If the sprite is missing, DrawImage falls back
// to a plain, slightly transparent white block.
void GlInterface::DrawScrollbarHandle(glm::vec4 rect, const Scrollbar& bar, float scale) {
  const auto handle = ScrollbarHandleRect(rect, bar);
  if (!handle) return;
  auto sprite = Resources::LoadSprite("ui/scroll_handle");
  const float ppu = sprite && sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
  DrawImage(*handle, sprite, {1.0f, 1.0f, 1.0f, 0.85f}, false, scale * 100.0f / ppu);
}

void GlInterface::DrawToast(int width, int height) {
  const std::string& message = Toast::Current();
  if (message.empty()) return;
  // Toasts follow the portrait reference (1080 x 1920) like the canvases do.
  const float scale = std::min(width / 1080.0f, height / 1920.0f);
  const float maxWidth = width * 0.8f;
  Text text;
  text.text = message;
  text.fontSize = 42.0f;
  text.color = {1.0f, 1.0f, 1.0f, 1.0f};
  // The tighter window side decides the size: 540 x 960 gives scale 0.5 and 42 * 0.5 = 21 pixels.
  // Very small windows stop at 12 to stay legible.
  const int pixelSize = std::max(12, static_cast<int>(std::lround(text.fontSize * scale)));
  const TextImage& image =
      text_.Get(message, pixelSize, glm::vec3(1.0f), false, glm::vec4(0.0f), TextAlign::MiddleCenter,
                static_cast<int>(maxWidth));
  if (!image.texture) return;
  const float padX = pixelSize * 1.0f, padY = pixelSize * 0.6f;
  // The box grows from the measured text plus padding on both sides, is centred across the window
  // and has its lower edge a fifth of the way up.
  const glm::vec4 box{std::round((width - image.width) * 0.5f - padX), std::round(height * 0.2f),
                      image.width + 2 * padX, image.height + 2 * padY};
  auto panel = Resources::LoadSprite("ui/panel");
  const float ppu = panel && panel->pixelsPerUnit > 0.0f ? panel->pixelsPerUnit : 100.0f;
  DrawImage(box, panel, {0.12f, 0.10f, 0.16f, 0.82f}, false, scale * 100.0f / ppu * 0.6f);
  quads_.Push({box.x + padX, box.y + padY, static_cast<float>(image.width), static_cast<float>(image.height)},
           {0.0f, 1.0f, 1.0f, 0.0f}, {1, 1, 1, 1}, image.texture);
}

}  // namespace engine
