#pragma once
// The pieces the engine's own dialogs (the gallery picker, the share chooser) are built of:
// one look for both, laid out in canvas units.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"

namespace engine::native_dialog {

// The dialogs' dark purple text.
inline constexpr glm::vec4 kInk{0.36f, 0.16f, 0.44f, 1.0f};

// A full-screen interface object named `name` in the active scene, drawn over every canvas of
// the game, with a shade that takes every pointer test, so nothing of the game behind is
// pressed while the dialog is open.
GameObject* CreateShadedRoot(const std::string& name);

// The dialog's card under `root`: the panel sprite in its pale tint.
GameObject* AddCard(GameObject& root, glm::vec2 position, glm::vec2 size);

// An interface child placed at `position` from `anchor` of its parent.
GameObject* AddRect(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size);

// A label on a child object of its own.
Text* AddLabel(GameObject& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
               glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color, bool bold);

// A button sprite in `color` with its caption in white bold; `onClick` runs when it is pressed.
GameObject* AddButton(GameObject& parent, const std::string& name, const std::string& caption, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size, glm::vec4 color, std::function<void()> onClick);

}  // namespace engine::native_dialog

namespace engine::internal {

// The frame's back key (Escape) belongs to an open dialog before the game: it closes the share
// chooser, or else the gallery picker, as their Cancel buttons do, and the game never sees
// that press. Called once a frame, after the input snapshot.
void DialogsTakeBackKey();

}  // namespace engine::internal
