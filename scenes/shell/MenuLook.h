#pragma once
// The look the menus share (title dialogs, pause pop-up): colours, a card with a title,
// wide buttons with an icon and a label, round icon buttons with a caption under them.
// Every label comes from the string table by key.

#include <glm/glm.hpp>

#include "engine/GameObject.h"

namespace scenes {

inline constexpr glm::vec4 kMenuWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kMenuInk{0.30f, 0.14f, 0.40f, 1.0f};
inline constexpr glm::vec4 kMenuShade{0.16f, 0.06f, 0.24f, 0.60f};
inline constexpr glm::vec4 kMenuCard{1.0f, 0.97f, 0.99f, 1.0f};
inline constexpr glm::vec4 kMenuGreen{0.36f, 0.78f, 0.52f, 1.0f};
inline constexpr glm::vec4 kMenuSky{0.36f, 0.70f, 0.96f, 1.0f};
inline constexpr glm::vec4 kMenuOrange{0.99f, 0.63f, 0.30f, 1.0f};
inline constexpr glm::vec4 kMenuPink{0.98f, 0.52f, 0.72f, 1.0f};
inline constexpr glm::vec4 kMenuViolet{0.58f, 0.40f, 0.86f, 1.0f};
inline constexpr glm::vec4 kMenuGold{0.98f, 0.76f, 0.25f, 1.0f};
inline constexpr glm::vec4 kMenuGrey{0.62f, 0.60f, 0.68f, 1.0f};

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
