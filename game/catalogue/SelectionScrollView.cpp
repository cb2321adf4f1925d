/*
 * Builds the catalogue once from pooled headers and rows. The first enabling starts a coroutine
 * that, after a delay, loads and lists the player's slimes and then the ready-made sections. Both
 * go through the same path: take a header, take a row for every two slimes, and let a fill
 * callback dress each bowl. The pool indexes and childIndex only move forward and are shared by
 * all sections, so the order of the calls is the order on screen. Errors are caught per section,
 * so later sections still get built.
 */
#include "game/catalogue/SelectionScrollView.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/EscapeControlBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/body/SlimeLook.h"
#include "game/catalogue/SlimesRow.h"
#include "game/catalogue/TitleRow.h"
#include "game/catalogue/bowlOfSlime.h"
#include "game/data/CheckedElement.h"
#include "game/data/SaveData.h"
#include "game/diagnostics/StaticScript.h"
#include "game/catalogue/CatalogueLoaded.h"

namespace {

bool KindInRange(SlimeType type) {
  // The stored number is tested as an integer, since a value read from a file may match no
  // enumerator.
  const auto value = static_cast<std::int32_t>(type);
  return value >= 0 && value < kSlimeTypeCount;
}

// Why a player's record cannot take a bowl, or empty when it can.
std::string UserRecordFault(const UserSlimeData* slime, std::size_t decorations) {
  if (!slime) return "is empty";
  if (!KindInRange(slime->slimeType))
    return fmt::format("has the kind {}, which is not a slime kind", static_cast<std::int32_t>(slime->slimeType));
  // Decoration 0 means none and passes. With 5 pictures, 5 passes because it uses element 4, and 6
  // is refused because element 5 does not exist. Negative numbers are refused before the
  // subtraction, and the count is cast so that both sides compare as signed.
  const long long k = slime->decorationItem;
  if (k < 0 || (k > 0 && k - 1 >= static_cast<long long>(decorations)))
    return fmt::format("has the decoration {}, which the list does not have", k);
  return {};
}

}  // namespace

void SelectionScrollView::OnEnable() {
  // Showing the list again must not build it again, as the pools are already partly used and the
  // rows would appear twice.
  if (activatedBefore_) return;
  activatedBefore_ = true;
  // The path has to be set before the coroutine runs, because CreatedBySlimes tests this file
  // before loading it.
  SaveData::dataPath = SaveData::DefaultPath();
  userSlimes = std::make_shared<UserSlimes>();
  StartCoroutine(LoadSlimes());
}

engine::Task SelectionScrollView::LoadSlimes() {
  co_await engine::WaitForSeconds(kBuildDelay);
  // The player's section goes first because positions are handed out in call order.
  CreatedBySlimes();
  CreatePreDefineSlimes();
}

void SelectionScrollView::CreatedBySlimes() {
  std::error_code ec;
  // Must be asked before the load, which creates a missing file and would make the two cases look
  // alike. The error_code overload returns false on failure and does not throw.
  const bool fileWasThere = std::filesystem::exists(SaveData::dataPath, ec);
  std::shared_ptr<UserSlimes> root = SaveData::LoadSlimes();
  // Raised even when the load gives nothing, because HomeSlime waits for it. In that case
  // userSlimes is still the empty root from OnEnable.
  userSlimesLoaded = true;
  if (!root) {
    // A missing file was just created; a file that was there and gave nothing is broken,
    // and the load has reported it.
    slimeFileUnreadable = fileWasThere;
    return;
  }
  slimeFileUnreadable = false;
  userSlimes = root;
  // Copies the list but not the records: both lists point to the same slimes. A root without a
  // list counts as an empty one.
  userCreatedSlimes = root->UserCreatedSlimes ? *root->UserCreatedSlimes : decltype(userCreatedSlimes){};
  if (userCreatedSlimes.empty()) return;
  UserSlimeBowls();
}

void SelectionScrollView::UserSlimeBowls() {
  try {
    // One broken record must not hide the player's later slimes: it is reported and left out.
    std::vector<std::shared_ptr<UserSlimeData>> shown;
    shown.reserve(userCreatedSlimes.size());
    for (std::size_t i = 0; i < userCreatedSlimes.size(); ++i) {
      const auto& slime = userCreatedSlimes[i];
      if (std::string fault = UserRecordFault(slime.get(), decorationTextures.size()); !fault.empty()) {
        StaticScript::ReportCaught(
            fmt::format("the player's slime {} (\"{}\") {}; it is left out of the list", i,
                        slime ? engine::EscapeControlBytes(slime->slimeName) : std::string(), fault),
            "UserSlimeBowls");
        continue;
      }
      shown.push_back(slime);
    }
    // Leaving before TakeHeader means that a title never stands over an empty section when all
    // records were refused.
    if (shown.empty()) return;
    if (shown.size() > kMostPlayerSlimesShown) {
      engine::Log::Warning(fmt::format(
          "The slime file holds {} of the player's slimes; the catalogue shows the newest {} (the file keeps them all)",
          shown.size(), kMostPlayerSlimesShown));
      // Drops from the front, where the oldest are: of 10003 slimes the first 3 go and the last
      // 10000 stay.
      shown.erase(shown.begin(), shown.end() - static_cast<std::ptrdiff_t>(kMostPlayerSlimesShown));
    }

    TakeHeader(kCreatedTitle);
    FillRowsOfTwo(shown, [this](bowlOfSlime& bowl, const auto& slime) { FillUserBowl(bowl, slime); });
  } catch (const std::exception& error) {
    StaticScript::ReportCaught(error.what(), "UserSlimeBowls");
  }
}

void SelectionScrollView::CreatePreDefineSlimes() {
  if (definedSlimes.empty()) {
    engine::Log::Message("No Slimes define by Users");
    // The flag is needed on this early return too, or the main menu would keep waiting for the
    // catalogue.
    CatalogueLoaded::dataLoaded = true;
    return;
  }
  for (SlimeCategory& category : definedSlimes) ReadyMadeSection(category);
  CatalogueLoaded::dataLoaded = true;
}

void SelectionScrollView::ReadyMadeSection(SlimeCategory& category) {
  // A pool that runs out or a picture the lists lack ends this section only, so the
  // completion flag is always raised and the loading screen goes.
  try {
    // CatalogueTitle cuts this suffix off again to form its string table key, so both must use the
    // same constant. The header is taken before the list is checked, so a category without slimes
    // still shows its title.
    TakeHeader(SlimeTypeName(category.slimeType) + kTitleSuffix);
    if (!category.slimes) return;
    FillRowsOfTwo(*category.slimes, [this, kind = category.slimeType](bowlOfSlime& bowl, const auto& slime) {
      FillReadyMadeBowl(bowl, slime, kind);
    });
  } catch (const std::exception& error) {
    StaticScript::ReportCaught(
        fmt::format("the {} section ends early: {}", SlimeTypeName(category.slimeType), error.what()),
        "CreatePreDefineSlimes");
  }
}

void SelectionScrollView::FillRowsOfTwo(
    const std::vector<std::shared_ptr<UserSlimeData>>& slimes,
    const std::function<void(bowlOfSlime&, const std::shared_ptr<UserSlimeData>&)>& fill) {
  // Five slimes give i = 0, 2 and 4, so three rows, the last with its left bowl only.
  for (std::size_t i = 0; i < slimes.size(); i += 2) {
    SlimesRow& row = TakeRow();
    bowlOfSlime* left = row.slimeObj1.Get();
    bowlOfSlime* right = row.slimeObj2.Get();
    if (!left || !right) throw std::runtime_error(fmt::format("the row '{}' lacks a bowl", row.gameObject().name));
    fill(*left, slimes[i]);
    if (i + 1 < slimes.size()) {
      right->gameObject().SetActive(true);
      fill(*right, slimes[i + 1]);
    } else {
      right->gameObject().SetActive(false);
    }
  }
}

void SelectionScrollView::FillUserBowl(bowlOfSlime& bowl, const std::shared_ptr<UserSlimeData>& slime) {
  const int k = slime->decorationItem;
  const bool decorated = k != 0;
  // An undecorated slime passes element 0 merely to fill the argument, and the bowl does not show
  // it. Decoration 3 passes element 2.
  auto& decoration = CheckedElement(decorationTextures, decorated ? k - 1 : 0, "decorationTextures");
  bowl.RestoreSlimeObject(slime, GetUserSlimeTextures(slime->slimeType), decoration, decorated);
}

void SelectionScrollView::FillReadyMadeBowl(bowlOfSlime& bowl, const std::shared_ptr<UserSlimeData>& slime,
                                            SlimeType kind) {
  if (!slime) throw std::runtime_error("a ready-made record is empty");
  // The section's kind overrides the one in the record. The bowl keeps this same record and a tap
  // saves it as the selection, so HomeSlime later picks the body by this kind.
  slime->slimeType = kind;
  auto& picture = CheckedElement(preDefineSlimeTextures, slime->Id, "preDefineSlimeTextures");
  // No shift by one here: decoration 3 is element 3, and 0 means undecorated.
  auto& decoration = CheckedElement(decorationTextures, slime->decorationItem, "decorationTextures");
  bowl.RestoreSlimeObject(slime, picture, decoration, slime->decorationItem != 0);
}

std::shared_ptr<engine::Texture2D> SelectionScrollView::GetUserSlimeTextures(SlimeType type) {
  return CheckedElement(userCreatedSlimeTextures, body::UserCreatedTextureIndex(type).value_or(0),
                        "userCreatedSlimeTextures");
}

engine::GameObject& SelectionScrollView::Take(std::vector<engine::Ref<engine::GameObject>>& pool, int& index,
                                              const char* poolName) {
  // The index moves on only after the entry is found, so a failed take uses up nothing.
  engine::GameObject* entry = CheckedElement(pool, index, poolName).Get();
  if (!entry) throw std::runtime_error(fmt::format("{} element {} is not set", poolName, index));
  ++index;
  entry->SetActive(true);
  // Headers and rows share this counter, which interleaves the two pools. Starting from 0, five
  // player slimes put their header at 0 and rows at 1 to 3, and the next section's header lands at
  // 4.
  entry->SetSiblingIndex(childIndex);
  ++childIndex;
  return *entry;
}

engine::GameObject& SelectionScrollView::TakeHeader(const std::string& title) {
  engine::GameObject& header = Take(rowHeader, headerIndex, "rowHeader");
  auto* row = header.GetComponent<TitleRow>();
  if (!row) throw std::runtime_error(fmt::format("the header '{}' has no TitleRow", header.name));
  engine::Text* text = row->headerTitle.Get();
  if (!text) throw std::runtime_error(fmt::format("the header '{}' has no headerTitle", header.name));
  text->text = title;
  return header;
}

SlimesRow& SelectionScrollView::TakeRow() {
  engine::GameObject& object = Take(rowSlime, slimeIndex, "rowSlime");
  auto* row = object.GetComponent<SlimesRow>();
  if (!row) throw std::runtime_error(fmt::format("the row '{}' has no SlimesRow", object.name));
  return *row;
}

const engine::OperationTable& SelectionScrollView::Operations() const {
  // Built on the first call and shared by all instances. The names are plain strings, so renaming
  // a method does not rename its entry.
  static const engine::OperationTable table{
      {"CreatedBySlimes", &SelectionScrollView::CreatedBySlimes},
      {"UserSlimeBowls", &SelectionScrollView::UserSlimeBowls},
      {"CreatePreDefineSlimes", &SelectionScrollView::CreatePreDefineSlimes},
  };
  return table;
}
