#pragma once
// The slime file's root: the player's slimes (oldest first) and the slime chosen for play.
// A fresh root has neither; whoever builds one for use adds an empty list. Records are
// shared: the selected slime may be the very record of the list (the workshop appends one and
// selects it); in the file they are two copies.

#include <memory>
#include <optional>
#include <vector>

#include "game/data/UserSlimeData.h"

class UserSlimes {
 public:
  std::optional<std::vector<std::shared_ptr<UserSlimeData>>> UserCreatedSlimes;
  std::shared_ptr<UserSlimeData> SelectedSlime;
};
