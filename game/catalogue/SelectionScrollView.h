#pragma once
// The catalogue: the scrolling list of slimes in bowls, two to a row. The player's own slimes
// come first under "Created Slimes", then the ready-made slimes, one section per kind. The
// list is built once per visit, half a second after it is first shown, from pools of
// inactive rows and headers that the scene supplies; when it is done it raises the main
// menu's completion flag.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "game/data/SlimeCategory.h"
#include "game/data/UserSlimes.h"

class SlimesRow;
class bowlOfSlime;

class SelectionScrollView : public engine::Component {
 public:
  static constexpr const char* kCreatedTitle = "Created Slimes";
  static constexpr const char* kTitleSuffix = " Slimes";
  // Seconds of game time between the first showing and the build.
  static constexpr float kBuildDelay = 0.5f;
  // The most of the player's slimes the list shows (the newest, in the file's order): the
  // catalogue the game promises at 60 frames a second, built in one frame. The slime file
  // keeps every slime; a longer list is said in the log.
  static constexpr std::size_t kMostPlayerSlimesShown = 10000;

  // Pool of rows (each with a SlimesRow), all inactive in the scene; taken in order.
  std::vector<engine::Ref<engine::GameObject>> rowSlime;
  // Pool of headers (each with a TitleRow), all inactive in the scene; taken in order.
  std::vector<engine::Ref<engine::GameObject>> rowHeader;
  // The ready-made slimes, one group per kind, in the order the list shows them.
  std::vector<SlimeCategory> definedSlimes;
  // The player's slimes, as the slime file lists them.
  std::vector<std::shared_ptr<UserSlimeData>> userCreatedSlimes;
  // Picture of each ready-made slime, by its Id.
  std::vector<std::shared_ptr<engine::Texture2D>> preDefineSlimeTextures;
  // Pictures of player-made slimes by kind (Classic, Blistered, HighVoltage, Organic,
  // LiquidMetal, Lava, Slime, LiquidPlastic).
  std::vector<std::shared_ptr<engine::Texture2D>> userCreatedSlimeTextures;
  // Decoration pictures: a player's decoration k >= 1 shows element k - 1, a ready-made
  // record's number d shows element d.
  std::vector<std::shared_ptr<engine::Texture2D>> decorationTextures;
  // Sibling position of the next header or row taken; then the next free pool entries.
  int childIndex = 0;
  int headerIndex = 0;
  int slimeIndex = 0;
  // The slime file's root as the build loaded it; an empty root until then.
  std::shared_ptr<UserSlimes> userSlimes = std::make_shared<UserSlimes>();
  // Set when this visit's load found a slime file that cannot be read, so a bowl tap does
  // not read and report it again.
  bool slimeFileUnreadable = false;
  // Set once this visit's load of the slime file has run (userSlimes is then what it gave).
  bool userSlimesLoaded = false;

  // The loading sequence: waits kBuildDelay, then builds every section in one frame.
  engine::Task LoadSlimes();
  // The created-slimes section: loads the slime file, then UserSlimeBowls.
  void CreatedBySlimes();
  // The header and rows of the player's slimes. A record whose kind or decoration is out of
  // range is reported and left out; any other error ends the section. Both are reported as
  // "UserSlimeBowls".
  void UserSlimeBowls();
  // The ready-made sections, then the completion flag (raised whatever happened).
  void CreatePreDefineSlimes();
  // The picture of a player-made slime of this kind (element 0 for kinds a player never makes).
  std::shared_ptr<engine::Texture2D> GetUserSlimeTextures(SlimeType type);

  void OnEnable() override;
  const engine::OperationTable& Operations() const override;

 private:
  engine::GameObject& TakeHeader(const std::string& title);
  SlimesRow& TakeRow();
  // Takes a row for every two slimes and has `fill` dress its bowls, left then right; after
  // an odd count the last row's right bowl is hidden.
  void FillRowsOfTwo(const std::vector<std::shared_ptr<UserSlimeData>>& slimes,
                     const std::function<void(bowlOfSlime&, const std::shared_ptr<UserSlimeData>&)>& fill);
  engine::GameObject& Take(std::vector<engine::Ref<engine::GameObject>>& pool, int& index, const char* poolName);
  void FillUserBowl(bowlOfSlime& bowl, const std::shared_ptr<UserSlimeData>& slime);
  void FillReadyMadeBowl(bowlOfSlime& bowl, const std::shared_ptr<UserSlimeData>& slime, SlimeType kind);
  void ReadyMadeSection(SlimeCategory& category);

  bool activatedBefore_ = false;
};
