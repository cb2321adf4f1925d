#pragma once
// One row of the catalogue: its left and right bowls.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class bowlOfSlime;

class SlimesRow : public engine::Component {
 public:
  engine::Ref<bowlOfSlime> slimeObj1;
  engine::Ref<bowlOfSlime> slimeObj2;
};
