/*
 * Refreshes the caption each frame, once both references are set.
 */
#include "scenes/lab/LabModeLabel.h"

void LabModeLabel::Update() {
  auto* in = input.Get();
  auto* text = label.Get();
  if (!in || !text) return;
  text->text = in->touchMode() ? "Touch mode" : "Pointer mode";
}
