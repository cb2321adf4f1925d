#pragma once
// The look of the dialogs a platform draws inside the game (on the desktop the gallery's
// picker and the share chooser): the game hands its colours and sizes in before they open,
// so they look like the game's own. Until it does they are drawn plain: a grey shade, a
// white card, black text and grey buttons.

#include <glm/glm.hpp>

namespace engine {

struct DialogLook {
  glm::vec4 shade{0.0f, 0.0f, 0.0f, 0.6f};  // over the game behind the dialog
  glm::vec4 card{1.0f, 1.0f, 1.0f, 1.0f};   // the card (the "ui/panel" sprite, tinted)
  glm::vec4 ink{0.1f, 0.1f, 0.1f, 1.0f};    // titles and names; its sheer forms frame pictures
  glm::vec4 textInk{0.2f, 0.2f, 0.2f, 1.0f};  // a shared text
  glm::vec4 softInk{0.4f, 0.4f, 0.4f, 1.0f};  // captions: where a picture was kept, a folder
  glm::vec4 buttonText{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 openButton{0.35f, 0.35f, 0.35f, 1.0f};    // the first choice (open the picture)
  glm::vec4 sendButton{0.45f, 0.45f, 0.45f, 1.0f};    // the second choice (send it by mail)
  glm::vec4 cancelButton{0.6f, 0.6f, 0.6f, 1.0f};
  glm::vec4 tile{0.92f, 0.92f, 0.92f, 1.0f};        // a picture's tile in a picker
  glm::vec4 tileBlank{0.8f, 0.8f, 0.8f, 1.0f};      // a thumbnail still being made
  // Font sizes in canvas units (the canvas is 1080 wide).
  float titleSize = 70.0f;
  float textSize = 44.0f;
  float captionSize = 34.0f;
  float nameSize = 26.0f;
  float buttonTextSize = 54.0f;
};

class Dialogs {
 public:
  // Dialogs opened from now on take this look.
  static void SetLook(const DialogLook& look);
  static const DialogLook& look();
};

}  // namespace engine
