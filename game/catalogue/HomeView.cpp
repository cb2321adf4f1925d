/*
 * Checks each frame while the slime is hidden; unset panels count as closed.
 */
#include "game/catalogue/HomeView.h"

#include "engine/core/GameObject.h"

void HomeView::Update() {
  engine::GameObject* slime = slimeObj.Get();
  if (!slime || slime->activeSelf()) return;
  for (const auto& panel : panels)
    if (const engine::GameObject* p = panel.Get(); p && p->activeSelf()) return;
  slime->SetActive(true);
}
