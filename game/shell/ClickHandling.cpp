/*
 * Sets the enabled state of the click components on each object in a list, so that one call locks
 * or unlocks a whole group of controls.
 */
#include "game/shell/ClickHandling.h"

#include "engine/core/GameObject.h"
#include "engine/render/Physics.h"
#include "engine/ui/Ui.h"
#include "game/shell/ClickedDetactorAds.h"

void SetClickHandling(const std::vector<engine::Ref<engine::GameObject>>& objects, bool clickable) {
  for (const auto& ref : objects) {
    engine::GameObject* object = ref.Get();
    // An empty reference is passed over, so the list may have gaps.
    if (!object) continue;
    if (auto* c = object->GetComponent<engine::BoxCollider2D>()) c->SetEnabled(clickable);
    if (auto* c = object->GetComponent<ClickedDetactorAds>()) c->SetEnabled(clickable);
    if (auto* c = object->GetComponent<engine::Button>()) c->SetEnabled(clickable);
    if (auto* c = object->GetComponent<engine::BoxCollider>()) c->SetEnabled(clickable);
  }
}
