/*
 * Undoes what a pop-up changed on screen, after a short delay, and then hides the pop-up itself.
 */
#include "game/shell/HidePanel.h"

#include "engine/core/GameObject.h"
#include "game/host/WatchVideo.h"

void HidePanel::PanelOff() { Invoke("_delay", kDelay); }

void HidePanel::_delay() {
  WatchVideo::RestoreSavedCamera();
  // The name "none" stands for no saved canvas. Otherwise every direct child is switched on,
  // whatever its state was before.
  if (WatchVideo::nameOfCanvas != "none")
    if (engine::GameObject* canvas = engine::GameObject::Find(WatchVideo::nameOfCanvas, true))
      for (const auto& child : canvas->children()) child->SetActive(true);
  gameObject().SetActive(false);
}

const engine::OperationTable& HidePanel::Operations() const {
  static const engine::OperationTable table{
      {"PanelOff", &HidePanel::PanelOff},
      {"_delay", &HidePanel::_delay},
  };
  return table;
}
