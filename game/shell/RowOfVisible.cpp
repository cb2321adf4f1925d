/*
 * Measures the row in a first pass and places it in a second; both must skip the same children, or
 * the row would be off centre.
 */
#include "game/shell/RowOfVisible.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"

void RowOfVisible::Update() {
  float width = 0.0f;
  int shown = 0;
  for (const auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    if (auto* rect = child->GetComponent<engine::RectTransform>()) {
      width += rect->sizeDelta.x;
      ++shown;
    }
  }
  if (shown == 0) return;
  // Two children 100 wide with spacing 30 span 230, so x starts at -115 and their centres land at
  // -65 and 65.
  float x = -(width + spacing * static_cast<float>(shown - 1)) * 0.5f;
  for (const auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    if (auto* rect = child->GetComponent<engine::RectTransform>()) {
      rect->anchoredPosition.x = x + rect->sizeDelta.x * 0.5f;
      x += rect->sizeDelta.x + spacing;
    }
  }
}
