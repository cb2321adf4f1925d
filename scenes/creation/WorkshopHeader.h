#pragma once
// The workshop's header: four dots that show which step the slime is at, and the leave
// button, which goes once the slime is saved (there is nothing left to lose).

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

class MakeSlimes;

class WorkshopHeader : public engine::Component {
 public:
  engine::Ref<MakeSlimes> wizard;
  std::array<engine::Ref<engine::Image>, 4> stepDots;
  engine::Ref<engine::GameObject> closeButton;
  glm::vec4 doneColor{1.0f};
  glm::vec4 currentColor{1.0f};
  glm::vec4 aheadColor{1.0f};

  void Update() override;
};
