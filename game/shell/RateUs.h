#pragma once
// The rate pop-up that comes back every other scene start from the third on, until the
// player has gone to the store page from it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class RateUs : public engine::Component {
 public:
  engine::Ref<engine::GameObject> oth;
  // Scene starts counted over the whole run; 1 when the app starts.
  static int counter;

  void HideAllPanel();
  void GoingToStore();

  void Start() override;
  const engine::OperationTable& Operations() const override;
};
