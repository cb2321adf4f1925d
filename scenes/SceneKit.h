#pragma once
// Small helpers for scene builders: the camera, a light, a canvas and its common elements.

#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderers.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"

namespace scenes {

// A perspective camera tagged "MainCamera" at `position`, looking at `target`; its view
// widens on screens narrower than 9:16 so the scene's width stays in view.
engine::Camera* AddCamera(engine::Scene& scene, glm::vec3 position, glm::vec3 target = glm::vec3(0.0f));
// A directional light shining along `direction`.
engine::Light* AddLight(engine::Scene& scene, glm::vec3 direction, float intensity = 1.0f);
// A portrait canvas (1080 x 1920 reference) on the interface layer: the whole reference is
// on every screen, the extra space above and below or at the sides.
engine::GameObject* AddCanvas(engine::Scene& scene, std::string name, int sortingOrder = 0);
// A child element with a rectangle placed at `anchor` (0..1 of the parent) with an offset.
engine::GameObject* AddElement(engine::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size);
engine::Text* AddText(engine::GameObject& parent, std::string name, std::string text, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size, float fontSize,
                      glm::vec4 color = glm::vec4(0.20f, 0.12f, 0.30f, 1.0f));
engine::Image* AddImage(engine::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, glm::vec4 color = glm::vec4(1.0f), std::string spriteName = {});
// A button with an image and a label, bound to `operation` on `target` (none: no binding).
engine::Button* AddButton(engine::GameObject& parent, std::string name, std::string label, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size, engine::GameObject* target = nullptr,
                          std::string operation = {}, std::string spriteName = "ui/button");

// A tinted button with a white icon, and a label beside it when one is given (none: the
// icon alone, centred).
engine::GameObject* AddIconButton(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                                  glm::vec2 size, glm::vec4 color, const char* icon, engine::GameObject* target,
                                  const char* operation, const std::string& label = {});
// The coin total's pill of a header bar: the pill at `position` (anchored at its parent's
// left middle), the coin at `iconX` and the total's text, left-aligned, centred at `textX`;
// returns the text, which shows "0" until the game sets it.
engine::Text* AddCoinPill(engine::GameObject& parent, glm::vec2 position, float width, float iconX, float textX,
                          float textWidth);
// The centres, from the left end of a row `total` units long, of elements this wide, with
// the same gap at both ends as between them.
std::vector<float> EvenlySpacedCentres(std::span<const float> widths, float total);
// Makes `rect` as wide as its parent, its height and vertical place kept.
void SpanWidth(engine::RectTransform& rect);
// Makes `rect` slot `index` of `count` equal slots across its parent's width, `gap` apart and
// `gap` from both edges, whatever the parent's width.
void PlaceInSlot(engine::RectTransform& rect, int index, int count, float gap);

// The label follows the string table's language (the text set here shows until it starts).
void Localize(engine::Text& label, const char* key);
// The same for a button's "Label" child.
void LocalizeLabel(engine::GameObject& button, const char* key);

}  // namespace scenes
