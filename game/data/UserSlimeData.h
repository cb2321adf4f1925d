#pragma once
// One slime, ready-made or made by the player. The field order is the key order of the
// slime file.

#include <cstdint>
#include <string>

#include "game/data/SlimeType.h"

class UserSlimeData {
 public:
  // Ready-made slimes: the number that picks their picture. Player-made slimes keep 0.
  std::int32_t Id = 0;
  std::string slimeName = "Default Slime";
  // RRGGBBAA (or RRGGBB) hexadecimal digits without "#".
  std::string colorCode = "FF6F6FFF";
  SlimeType slimeType = SlimeType::Classic;
  // The base index chosen in the workshop (0 to 7); stored only.
  std::int32_t slimeTexture = 0;
  // 0 is no decoration, k >= 1 decoration k.
  std::int32_t decorationItem = 1;
  bool userCreated = true;
  std::int32_t price = 1000;
  bool isLocked = false;

  bool operator==(const UserSlimeData&) const = default;
};
