/*
 * Makes the cards, texts and buttons that the menus are put together from, so that they share
 * proportions and colours. The builders create their labels empty and leave the words to
 * LocalizeText and a string key. Sizes inside a button follow from the button's own size.
 * BindClick is a separate step, so a caller first builds a button and then decides what it runs.
 */
#include "scenes/Palette.h"
#include "scenes/shell/MenuLook.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/ui/Ui.h"
#include "game/interface/LocalizationText.h"
#include "scenes/SceneKit.h"

namespace scenes {

using namespace palette;

void LocalizeText(engine::GameObject& label, const char* key) { label.AddComponent<LocalizationText>()->key = key; }

engine::GameObject* AddMenuCard(engine::GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size) {
  engine::Image* card = AddImage(parent, name, {0.5f, 0.5f}, position, size, kCard, "ui/panel");
  return &card->gameObject();
}

engine::GameObject* AddMenuTitle(engine::GameObject& card, const char* key, float top) {
  engine::Text* title = AddText(card, "Title", "", {0.5f, 1.0f}, {0.0f, top}, {760.0f, 130.0f}, 84.0f, kInk);
  title->bold = true;
  LocalizeText(title->gameObject(), key);
  return &title->gameObject();
}

engine::GameObject* AddMenuText(engine::GameObject& card, const char* key, glm::vec2 position, glm::vec2 size,
                                float fontSize) {
  engine::Text* text = AddText(card, "Message", "", {0.5f, 0.5f}, position, size, fontSize, kSoftInk);
  LocalizeText(text->gameObject(), key);
  return &text->gameObject();
}

// The inner layout follows the height. At 640 x 140 the icon is 72.8 wide with its centre 77 from
// the left edge, and the label runs from 112 to 626. The font is 38% of the height, capped at 56:
// 53.2 here, but 56 at a height of 180.
engine::GameObject* AddMenuButton(engine::GameObject& parent, const char* name, const char* key, const char* icon,
                                  glm::vec2 position, glm::vec2 size, glm::vec4 color) {
  engine::Button* button = AddButton(parent, name, "", {0.5f, 0.5f}, position, size);
  engine::GameObject& object = button->gameObject();
  object.GetComponent<engine::Image>()->color = color;
  const float iconSize = size.y * 0.52f;
  const float iconShare = icon ? size.y * 0.9f : 0.0f;
  if (icon) {
    engine::Image* image = AddImage(object, "Icon", {0.0f, 0.5f}, {size.y * 0.55f, 0.0f}, {iconSize, iconSize},
                                    kWhite, icon);
    // The icon lies over the button and must not catch the click meant for it.
    image->raycastTarget = false;
  }
  engine::Text* label = AddText(object, "Label", "", {0.5f, 0.5f}, {iconShare * 0.5f - size.y * 0.1f * (icon ? 1 : 0), 0.0f},
                                {size.x - iconShare, size.y}, std::min(size.y * 0.38f, 56.0f), kWhite);
  label->bold = true;
  // Without a key no LocalizationText is added, so the owner's own text stays.
  if (key && *key) LocalizeText(label->gameObject(), key);
  return &object;
}

// Icon and key are both required here, unlike in AddMenuButton. The caption hangs outside the
// circle, its centre 44 below the lower edge, so leave room for it under the button.
engine::GameObject* AddRoundButton(engine::GameObject& parent, const char* name, const char* key, const char* icon,
                                   glm::vec2 position, glm::vec4 color, float size) {
  engine::Button* button = AddButton(parent, name, "", {0.5f, 0.5f}, position, {size, size}, nullptr, {}, "ui/circle");
  engine::GameObject& object = button->gameObject();
  object.GetComponent<engine::Image>()->color = color;
  AddImage(object, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.56f, size * 0.56f}, kWhite, icon)->raycastTarget =
      false;
  engine::Text* caption = AddText(object, "Label", "", {0.5f, 0.0f}, {0.0f, -44.0f}, {300.0f, 64.0f}, 38.0f, kInk);
  LocalizeText(caption->gameObject(), key);
  return &object;
}

// The sound is bound before the operation. A null reporter just leaves the click silent, and an
// object without a Button is left as it is. More operations can be bound to the button afterwards.
void BindClick(engine::GameObject& button, engine::GameObject* reporter, engine::GameObject* target,
               const char* operation) {
  auto* b = button.GetComponent<engine::Button>();
  if (!b) return;
  if (reporter) b->Bind(reporter, "playSound");
  b->Bind(target, operation);
}

}  // namespace scenes
