/*
 * Rewrites both captions every frame, so a change of language shows without any notification.
 */
#include "game/shell/USE.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"
#include "game/host/Constant.h"

namespace {
engine::Text* CaptionUnder(engine::GameObject& card, int child) {
  engine::GameObject* a = card.GetChild(child);
  // A missing link anywhere on the path gives null, and Apply then skips that caption.
  engine::GameObject* b = a ? a->GetChild(1) : nullptr;
  engine::GameObject* c = b ? b->GetChild(0) : nullptr;
  return c ? c->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

void USE::Apply() {
  Constant* bridge = Constant::instance.Get();
  // Without a bridge, or with any language other than "zh", the caption is English.
  const char* caption = bridge && bridge->Language == "zh" ? "使用" : "USE";
  for (int child : {1, 2})
    if (engine::Text* label = CaptionUnder(gameObject(), child)) label->text = caption;
}

void USE::Start() { Apply(); }
void USE::Update() { Apply(); }
