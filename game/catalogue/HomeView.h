#pragma once
// The home view comes back when the panels over it close: the slime in its bowl is shown
// again as soon as none of the listed panels is open (the menu hides it when one opens).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class HomeView : public engine::Component {
 public:
  engine::Ref<engine::GameObject> slimeObj;
  std::vector<engine::Ref<engine::GameObject>> panels;

  void Update() override;
};
