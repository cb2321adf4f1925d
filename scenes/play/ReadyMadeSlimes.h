#pragma once
// The ready-made slimes of the game, the one list both the catalogue and the play scene use:
// their records (Id, name, kind, tint, decoration number), the play scene's body picture of
// each Id and the catalogue's bowl picture of each Id. Both pictures carry the tint; the
// record's colour code is plain white, so a bowl's tint by colour code leaves the picture
// as it is. Kinds without a look in the play scene (Magical, Depth) have no ready-made slime.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "game/data/SlimeCategory.h"
#include "game/data/UserSlimeData.h"

namespace scenes {

struct ReadyMadeSlime {
  int Id = 0;
  std::string name;
  SlimeType kind = SlimeType::Classic;
  glm::vec3 tint{1.0f};
  // 0 none; d >= 1 shows element d of the catalogue's decoration pictures (one per decoration,
  // from 1), so d runs 0..kDecorationCount - 1 and reaches decorations 2 and up.
  int decorationItem = 0;
};

// The colour code of every ready-made record: the pictures already carry the tint.
inline constexpr const char* kReadyMadeColorCode = "FFFFFFFF";

// Every ready-made slime, Ids 0, 1, 2... in order (two of each kind that has a look).
const std::vector<ReadyMadeSlime>& ReadyMadeSlimes();
// The record a catalogue bowl selects for this slime (not user-made).
UserSlimeData ReadyMadeRecord(const ReadyMadeSlime& slime);
// The catalogue's groups: one per kind, in the list's order, with fresh records.
std::vector<SlimeCategory> ReadyMadeCategories();
// Element Id is the body picture of ready-made slime Id. Needs the generated art; made on
// first use and registered as "readymade/<Id>".
std::vector<std::shared_ptr<engine::Texture2D>> ReadyMadeSlimeTextures();
// Element Id is the bowl picture of ready-made slime Id (its kind's round slime picture,
// tinted). Needs the generated art; registered as "readymade/bowl/<Id>".
std::vector<std::shared_ptr<engine::Texture2D>> ReadyMadeSlimePictures();

}  // namespace scenes
