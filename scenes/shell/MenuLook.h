#pragma once
// The look the menus share (title dialogs, pause pop-up), in the shared palette: a card with a title,
// wide buttons with an icon and a label, round icon buttons with a caption under them.
// Every label comes from the string table by key.

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace scenes {

// Gives a text label its string-table key.
void LocalizeText(engine::GameObject& label, const char* key);

// A rounded card centred at `position` in its parent.
engine::GameObject* AddMenuCard(engine::GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size);
// The card's bold title, `top` units from the card's top edge (negative: down).
engine::GameObject* AddMenuTitle(engine::GameObject& card, const char* key, float top);
// A card text (wrapped, centred).
engine::GameObject* AddMenuText(engine::GameObject& card, const char* key, glm::vec2 position, glm::vec2 size,
                                float fontSize = 46.0f);
// A wide button: the icon at its left, the label filling the rest (icon may be null; no
// key: the label is set by its owner).
engine::GameObject* AddMenuButton(engine::GameObject& parent, const char* name, const char* key, const char* icon,
                                  glm::vec2 position, glm::vec2 size, glm::vec4 color);
// A round icon button with its caption under it.
engine::GameObject* AddRoundButton(engine::GameObject& parent, const char* name, const char* key, const char* icon,
                                   glm::vec2 position, glm::vec4 color, float size = 170.0f);
// A click plays the click sound (the reporter's playSound) and then runs `operation` on
// `target`.
void BindClick(engine::GameObject& button, engine::GameObject* reporter, engine::GameObject* target,
               const char* operation);

}  // namespace scenes
