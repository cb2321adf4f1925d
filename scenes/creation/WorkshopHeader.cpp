/*
 * Each frame derives the look of the step dots from the wizard's progress and switches the leave
 * button off once the slime is saved.
 */
#include "scenes/creation/WorkshopHeader.h"

#include "engine/core/GameObject.h"
#include "game/creation/MakeSlimes.h"

void WorkshopHeader::Update() {
  const MakeSlimes* making = wizard.Get();
  if (!making) return;
  // A saved slime puts the position past the last dot (4 of 0 to 3), so none is current.
  const int at = making->saved() ? static_cast<int>(stepDots.size()) : making->curStep;
  for (int i = 0; i < static_cast<int>(stepDots.size()); ++i) {
    engine::Image* dot = stepDots[i].Get();
    if (!dot) continue;
    dot->color = i < at ? doneColor : i == at ? currentColor : aheadColor;
    const float size = i == at ? 1.25f : 1.0f;
    dot->transform().localScale = glm::vec3(size, size, 1.0f);
  }
  if (engine::GameObject* close = closeButton.Get(); close && making->saved() && close->activeSelf())
    close->SetActive(false);
}
