#pragma once
// The pieces of the dialogs a platform draws inside the game (on the desktop the gallery's
// picker and the share chooser), laid out in canvas units, in the look the game handed in
// (Dialogs::look).

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/DialogLook.h"
#include "engine/ui/Ui.h"

namespace engine::in_game_dialog {

// A full-screen interface object named `name` in the active scene, drawn over every canvas of
// the game, with a shade that takes every pointer test, so nothing of the game behind is
// pressed while the dialog is open.
GameObject* CreateShadedRoot(const std::string& name);

// The dialog's card under `root`: the panel sprite in the look's card tint.
GameObject* AddCard(GameObject& root, glm::vec2 position, glm::vec2 size);

// An interface child placed at `position` from `anchor` of its parent.
GameObject* AddRect(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size);

// A label on a child object of its own.
Text* AddLabel(GameObject& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
               glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color, bool bold);

// A button sprite in `color` with its caption in the look's button text; `onClick` runs when
// it is pressed.
GameObject* AddButton(GameObject& parent, const std::string& name, const std::string& caption, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size, glm::vec4 color, std::function<void()> onClick);

// `color` with another opacity.
inline glm::vec4 Sheer(glm::vec4 color, float alpha) { return {color.r, color.g, color.b, alpha}; }

}  // namespace engine::in_game_dialog

namespace engine::internal {

// The frame's back key (Escape) belongs to an open dialog before the game: it closes the share
// chooser, or else the gallery picker, as their Cancel buttons do, and the game never sees
// that press. Called once a frame, after the input snapshot.
void DialogsTakeBackKey();

}  // namespace engine::internal
