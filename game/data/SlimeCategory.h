#pragma once
// One catalogue group of ready-made slimes (scene data of the main scene, never stored in
// the slime file).

#include <memory>
#include <optional>
#include <vector>

#include "game/data/UserSlimeData.h"

class SlimeCategory {
 public:
  SlimeType slimeType = SlimeType::Classic;
  std::optional<std::vector<std::shared_ptr<UserSlimeData>>> slimes;
};
