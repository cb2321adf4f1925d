#pragma once
// The two "use" captions of a slime card: "使用" or "USE" by the host bridge's Language, set
// when the card starts and every frame. They are the labels of child 0 of child 1 of
// children 1 and 2 of the card.

#include "engine/core/Component.h"

class USE : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  void Apply();
};
