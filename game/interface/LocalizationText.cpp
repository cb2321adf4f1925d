/*
 * Sets a label from the string table. Enable, start and each frame run the same Apply, so a
 * changed key or language shows at the next update.
 */
#include "game/interface/LocalizationText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"
#include "game/interface/LocalizationManager.h"

void LocalizationText::Apply() {
  auto* label = gameObject().GetComponent<engine::Text>();
  if (!label) return;
  std::string text = LocalizationManager::GetInstance()->GetValue(key).value_or("");
  // Compared first so that an unchanged label is not written every frame.
  if (label->text != text) label->text = std::move(text);
}

void LocalizationText::OnEnable() { Apply(); }
void LocalizationText::Start() { Apply(); }
void LocalizationText::Update() { Apply(); }
