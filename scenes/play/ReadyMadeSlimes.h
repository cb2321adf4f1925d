#pragma once
// The ready-made slimes of the game: their records (Id, name, kind, colour) and the body
// picture of each Id, a tinted copy of its kind's surface. The play scene's
// PreDefineSlimeTextures and the catalogue's ready-made groups come from here, so both
// agree on which picture an Id shows.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Texture.h"
#include "game/data/UserSlimeData.h"

namespace scenes {

struct ReadyMadeSlime {
  int Id = 0;
  std::string name;
  SlimeType kind = SlimeType::Classic;
  glm::vec3 tint{1.0f};
  int decorationItem = 0;
};

// Every ready-made slime, Ids 0, 1, 2... in order (two of each kind).
const std::vector<ReadyMadeSlime>& ReadyMadeSlimes();
// The record a catalogue bowl selects for this slime (not user-made).
UserSlimeData ReadyMadeRecord(const ReadyMadeSlime& slime);
// Element Id is the body picture of ready-made slime Id. Needs the generated art; made on
// first use and registered as "readymade/<Id>".
std::vector<std::shared_ptr<engine::Texture2D>> ReadyMadeSlimeTextures();

}  // namespace scenes
