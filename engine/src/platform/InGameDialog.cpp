/*
 * Builds the pieces the in-game dialogs are made of, and gives Escape to whichever dialog is open.
 * A dialog starts from CreateShadedRoot, puts a card under it and fills the card with labels and
 * buttons; card, labels and buttons are all placed through AddRect. The shade, card and caption
 * styles are read from one shared look while a piece is being built, so SetLook affects what is
 * built after it.
 */
#include "platform/InGameDialog.h"

#include "engine/assets/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/NativeGallery.h"
#include "engine/platform/NativeShare.h"
#include "input/InputInternal.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Created on the first call and kept for the life of the process, with DialogLook's own defaults
// until SetLook assigns to it.
DialogLook& Look() {
  static DialogLook look;
  return look;
}

}  // namespace

void Dialogs::SetLook(const DialogLook& look) { Look() = look; }
const DialogLook& Dialogs::look() { return Look(); }

namespace in_game_dialog {

GameObject* CreateShadedRoot(const std::string& name) {
  GameObject* root = SceneManager::GetActiveScene().CreateObject(name);
  root->layer = kUiLayer;
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 900;
  // Whole on a landscape window too, as the game's own pop-ups are.
  canvas->expand = true;
  root->AddComponent<RectTransform>()->Stretch();
  GameObject* shade = root->CreateChild("Shade");
  shade->layer = kUiLayer;
  shade->AddComponent<RectTransform>()->Stretch();
  // raycastTarget is not turned off here, as it is on the picker's thumbnails: the shade has to
  // catch the presses that miss the card.
  shade->AddComponent<Image>()->color = Look().shade;
  return root;
}

GameObject* AddCard(GameObject& root, glm::vec2 position, glm::vec2 size) {
  GameObject* card = AddRect(root, "Panel", {0.5f, 0.5f}, position, size);
  auto* image = card->AddComponent<Image>();
  image->sprite = Resources::LoadSprite("ui/panel");
  image->color = Look().card;
  return card;
}

GameObject* AddRect(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
  GameObject* child = parent.CreateChild(name);
  child->layer = kUiLayer;
  child->AddComponent<RectTransform>()->Place(anchor, position, size);
  return child;
}

Text* AddLabel(GameObject& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
               glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color, bool bold) {
  auto* label = AddRect(parent, name, anchor, position, size)->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->bold = bold;
  return label;
}

// The caption box is the button's size less 20 by 10: a button of 560 by 130 gets a caption of 540
// by 120.
GameObject* AddButton(GameObject& parent, const std::string& name, const std::string& caption, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size, glm::vec4 color, std::function<void()> onClick) {
  GameObject* object = AddRect(parent, name, anchor, position, size);
  auto* image = object->AddComponent<Image>();
  image->sprite = Resources::LoadSprite("ui/button");
  image->color = color;
  object->AddComponent<Button>()->AddListener(std::move(onClick));
  // The caption keeps a small margin inside the button.
  AddLabel(*object, "Text", caption, {0.5f, 0.5f}, {0.0f, 0.0f}, size - glm::vec2(20.0f, 10.0f),
           Look().buttonTextSize, Look().buttonText, true);
  return object;
}

}  // namespace in_game_dialog
}  // namespace engine

namespace engine::internal {

void DialogsTakeBackKey() {
  if (!Input::GetKeyDown(Key::Escape)) return;
  // The chooser opens over everything, the picker included, so it goes first.
  if (NativeShare::chooserOpen()) {
    NativeShare::CloseChooser();
  } else if (NativeGallery::pickerOpen()) {
    // Cancel, not a bare close, so that whoever opened the picker gets an answer.
    NativeGallery::Cancel();
  } else {
    return;
  }
  // Reached only after a dialog was closed; with none open, the return above leaves the press to
  // the game.
  TakeKeyPress(Key::Escape);
}

}  // namespace engine::internal
