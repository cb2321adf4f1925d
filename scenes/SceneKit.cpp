/*
 * Builds the objects that scene builders share, in layers: AddElement makes a placed child on the
 * interface layer, AddText and AddImage put a component on such a child, and the buttons and the
 * coin pill are composed from those. Callers start with AddCanvas and pass its object, or an
 * element below it, as the parent. The layout helpers then adjust rectangles that already exist,
 * and the localizing helpers attach a string key to labels already made.
 */
#include "scenes/SceneKit.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/Resources.h"
#include "game/interface/LocalizationText.h"
#include "game/interface/ScreenFit.h"
#include "scenes/Palette.h"

namespace scenes {

namespace {
// Builds a rotation whose local z axis points along `forward`, from three perpendicular unit axes
// used as matrix columns. For (0, 0, 1) the right axis comes out as (1, 0, 0) and the up axis as
// (0, 1, 0), which is no rotation. `forward` need not have unit length but must not be zero, since
// it is normalized.
glm::quat LookRotation(glm::vec3 forward) {
  forward = glm::normalize(forward);
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  // Within about 2.6 degrees of vertical the cross product with the y axis shrinks towards zero
  // and gives no usable right axis, so z stands in as the up hint.
  if (std::abs(glm::dot(forward, up)) > 0.999f) up = {0.0f, 0.0f, 1.0f};
  glm::vec3 right = glm::normalize(glm::cross(up, forward));
  glm::vec3 trueUp = glm::cross(forward, right);
  return glm::quat_cast(glm::mat3(right, trueUp, forward));
}
}  // namespace

engine::Camera* AddCamera(engine::Scene& scene, glm::vec3 position, glm::vec3 target) {
  engine::GameObject* object = scene.CreateObject("Main Camera");
  object->tag = "MainCamera";
  object->transform().localPosition = position;
  // Only the direction to the target counts, not its distance, but the two points must differ.
  object->transform().localRotation = LookRotation(target - position);
  auto* camera = object->AddComponent<engine::Camera>();
  object->AddComponent<CameraFit>();
  return camera;
}

engine::Light* AddLight(engine::Scene& scene, glm::vec3 direction, float intensity) {
  engine::GameObject* object = scene.CreateObject("Directional Light");
  object->transform().localRotation = LookRotation(direction);
  auto* light = object->AddComponent<engine::Light>();
  light->intensity = intensity;
  return light;
}

engine::GameObject* AddCanvas(engine::Scene& scene, std::string name, int sortingOrder) {
  engine::GameObject* object = scene.CreateObject(std::move(name));
  object->layer = engine::kUiLayer;
  auto* canvas = object->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  object->AddComponent<engine::RectTransform>();
  object->AddComponent<CanvasFit>();
  return object;
}

engine::GameObject* AddElement(engine::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size) {
  engine::GameObject* object = parent.CreateChild(std::move(name));
  object->layer = engine::kUiLayer;
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->Place(anchor, position, size);
  return object;
}

engine::Text* AddText(engine::GameObject& parent, std::string name, std::string text, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color) {
  engine::GameObject* object = AddElement(parent, std::move(name), anchor, position, size);
  auto* label = object->AddComponent<engine::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  return label;
}

engine::Image* AddImage(engine::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, glm::vec4 color, std::string spriteName) {
  engine::GameObject* object = AddElement(parent, std::move(name), anchor, position, size);
  auto* image = object->AddComponent<engine::Image>();
  image->color = color;
  // With no sprite name the image keeps the component's default and shows as set up by its colour.
  if (!spriteName.empty()) image->sprite = engine::Resources::LoadSprite(spriteName);
  return image;
}

engine::Button* AddButton(engine::GameObject& parent, std::string name, std::string label, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size, engine::GameObject* target, std::string operation,
                          std::string spriteName) {
  // The button picture is white so that any tint shows; pink unless the caller tints it.
  engine::Image* image = AddImage(parent, name, anchor, position, size, {0.93f, 0.47f, 0.66f, 1.0f}, spriteName);
  auto* button = image->gameObject().AddComponent<engine::Button>();
  // Without both a target and an operation the button stays unbound, and the caller can attach a
  // listener instead, as PlaceholderScene does.
  if (target && !operation.empty()) button->Bind(target, std::move(operation));
  if (!label.empty()) {
    // The child's name matters: LocalizeLabel finds it as "Label". The text scales with the
    // button, so a height of 150 gives a font size of 63.
    engine::Text* text = AddText(image->gameObject(), "Label", std::move(label), {0.5f, 0.5f}, {0.0f, 0.0f}, size,
                                 size.y * 0.42f, {1.0f, 1.0f, 1.0f, 1.0f});
    text->bold = true;
  }
  return button;
}

engine::Text* AddCoinPill(engine::GameObject& parent, glm::vec2 position, float width, float iconX, float textX,
                          float textWidth) {
  engine::GameObject* pill = AddElement(parent, "Coins", {0.0f, 0.5f}, position, {width, 128.0f});
  auto* image = pill->AddComponent<engine::Image>();
  image->sprite = engine::Resources::LoadSprite("ui/panel");
  image->color = palette::kPill;
  image->raycastTarget = false;
  AddImage(*pill, "Coin Icon", {0.0f, 0.5f}, {iconX, 0.0f}, {100.0f, 100.0f}, palette::kWhite, "ui/coin")->raycastTarget = false;
  engine::Text* total =
      AddText(*pill, "Coins Text", "0", {0.0f, 0.5f}, {textX, 0.0f}, {textWidth, 110.0f}, 64.0f, palette::kCoinInk);
  total->bold = true;
  // Left alignment keeps the first digit in place as the total grows; the text box begins half of
  // `textWidth` to the left of `textX`.
  total->alignment = engine::TextAlign::MiddleLeft;
  return total;
}

engine::GameObject* AddIconButton(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                                  glm::vec2 size, glm::vec4 color, const char* icon, engine::GameObject* target,
                                  const char* operation, const std::string& label) {
  const glm::vec4 white{1.0f};
  // The empty label stops AddButton from making its centred text, as the label below needs room
  // for the icon. `name`, `icon` and `operation` become strings, so they must not be null; an
  // empty `operation` leaves the button unbound.
  engine::Button* button = AddButton(parent, name, "", anchor, position, size, target, operation, "ui/button");
  engine::GameObject& object = button->gameObject();
  object.GetComponent<engine::Image>()->color = color;
  const float iconSize = size.y * (label.empty() ? 0.62f : 0.52f);
  // Offsets count from the button's middle. A labelled button of 400 by 100 puts the icon at -200
  // + 48 = -152, with a size of 52.
  const glm::vec2 iconAt = label.empty() ? glm::vec2(0.0f) : glm::vec2(-size.x * 0.5f + size.y * 0.48f, 0.0f);
  engine::Image* image = AddImage(object, "Icon", {0.5f, 0.5f}, iconAt, {iconSize, iconSize}, white, icon);
  image->raycastTarget = false;
  if (!label.empty()) {
    const float left = size.y * 0.85f;  // the icon's share of the button
    // For the same 400 by 100 button the text is 315 wide and centred at 42.5 - 5 = 37.5, so it
    // runs from -120 to 195, clear of the icon's right edge at -126. The font size is 36 here and
    // stops growing at 60.
    engine::Text* text = AddText(object, "Label", label, {0.5f, 0.5f}, {left * 0.5f - size.y * 0.05f, 0.0f},
                                 {size.x - left, size.y}, std::min(size.y * 0.36f, 60.0f), white);
    text->bold = true;
    text->outlineColor = {0.25f, 0.10f, 0.30f, 0.45f};
  }
  return &object;
}

std::vector<float> EvenlySpacedCentres(std::span<const float> widths, float total) {
  float sum = 0.0f;
  for (float w : widths) sum += w;
  // There is one gap more than there are elements, which also keeps the divisor above zero for an
  // empty row. Widths 100 and 200 in a total of 600 leave gaps of 100 and centres at 150 and 400.
  // Widths that add up to more than the total make the gap negative, and the elements overlap.
  const float gap = (total - sum) / static_cast<float>(widths.size() + 1);
  std::vector<float> centres;
  float x = gap;
  for (float w : widths) {
    centres.push_back(x + w * 0.5f);
    x += w + gap;
  }
  return centres;
}

void SpanWidth(engine::RectTransform& rect) {
  rect.anchorMin.x = 0.0f;
  rect.anchorMax.x = 1.0f;
  // With the anchors on both edges of the parent, the size is an addition to the parent's width,
  // so zero means exactly as wide.
  rect.sizeDelta.x = 0.0f;
  rect.anchoredPosition.x = 0.0f;
}

void PlaceInSlot(engine::RectTransform& rect, int index, int count, float gap) {
  const float n = static_cast<float>(count);
  const float i = static_cast<float>(index);
  rect.anchorMin.x = i / n;
  rect.anchorMax.x = (i + 1.0f) / n;
  // The n + 1 gaps are shared equally by the n slots. With a parent 1000 wide, 4 slots and a gap
  // of 20, each is 250 - 25 = 225 wide, and 4 * 225 + 5 * 20 fills the 1000. `count` must be above
  // zero.
  rect.sizeDelta.x = -gap * (n + 1.0f) / n;
  // Shifts each slot from the middle of its anchor span to even out the gaps. In that example slot
  // 0 moves by 7.5 to a centre of 132.5, so its left edge lies at 20.
  rect.anchoredPosition.x = gap * ((n - 1.0f) * 0.5f - i) / n;
}

void Localize(engine::Text& label, const char* key) { label.gameObject().AddComponent<LocalizationText>()->key = key; }

void LocalizeLabel(engine::GameObject& button, const char* key) {
  // A button without such a child, as when it was made with an empty label, is left unchanged.
  if (engine::GameObject* label = button.Find("Label"))
    if (auto* text = label->GetComponent<engine::Text>()) Localize(*text, key);
}

}  // namespace scenes
