#include "game/shell/PauseOnBackKey.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/host/DevelopmentHostOverlay.h"
#include "game/shell/ClickedDetactorAds.h"
#include "game/shell/Paused_Menu.h"

void PauseOnBackKey::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  // The development host's stand-in video or notice covers the scene: as a phone's ad would,
  // it keeps the key from the game under it.
  if (const DevelopmentHostOverlay* host = DevelopmentHostOverlay::Current(); host && !host->mode().empty()) return;
  Paused_Menu* pause = menu.Get();
  if (!pause) return;
  if (pause->gameObject().activeSelf()) {
    // One press, one resume: a second press while the first is under way changes nothing.
    for (const char* pending : {"_delay", "gotohome", "myBackBtn", "myrestartBtn"})
      if (pause->IsInvoking(pending)) return;
    pause->PanelOff();
    return;
  }
  engine::GameObject* button = pauseBtn.Get();
  if (!button || !button->activeInHierarchy()) return;
  auto* detector = button->GetComponent<ClickedDetactorAds>();
  if (!detector || !detector->enabled()) return;
  if (engine::GameObject* target = detector->TragetObject.Get()) target->SendMessage(detector->SendMessageToTraget);
}
