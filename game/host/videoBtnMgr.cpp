/*
 * Blanks the first child's label at start, and does nothing if that child or its text component is
 * absent.
 */
#include "game/host/videoBtnMgr.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"

void videoBtnMgr::Start() {
  engine::GameObject* first = gameObject().GetChild(0);
  if (!first) return;
  if (auto* label = first->GetComponent<engine::Text>()) label->text.assign(1, ' ');
}
