#pragma once
// Keeps the lab's mode button saying which input mode the slime input is in.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"
#include "game/body/MeshDeformerInput.h"

class LabModeLabel : public engine::Component {
 public:
  engine::Ref<MeshDeformerInput> input;
  engine::Ref<engine::Text> label;
  void Update() override;
};
