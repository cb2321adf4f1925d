#pragma once
// Makes a sprite or scene object tappable: a tap on its 2D box collider, in the frame the
// only finger touches down, runs the operation named SendMessageToTraget on TragetObject.
// Switching the component off makes the object untappable.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ClickedDetactorAds : public engine::Component {
 public:
  // Receives the message; nothing is sent while unset.
  engine::Ref<engine::GameObject> TragetObject;
  // The operation to run on the target; others may change it at run time.
  std::string SendMessageToTraget;

  // Gives the object a 2D box collider the size of its sprite when it has none.
  void OnEnable() override;
  void Update() override;
};
