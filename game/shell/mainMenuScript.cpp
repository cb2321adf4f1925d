/*
 * Runs the main menu: a loading screen at the start, then panels switched by button operations,
 * and the back key. Start shows the loading screen and schedules the list panel; Update hides both
 * in the frame it finds `dataLoaded` set, and keeps the coin label current. The back key closes an
 * open panel from `tempPanels`, or opens the exit panel when none is open. Most button operations
 * play the click, then switch panels, store a preference, load a scene or open a link from the
 * settings.
 */
#include "game/shell/mainMenuScript.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/Settings.h"
#include "game/data/CheckedElement.h"
#include "game/data/PrefKeys.h"
#include "game/diagnostics/StaticScript.h"
#include "game/host/Constant.h"

// Static, so the choice made in OnPictureSlime(bool) survives the scene load that follows it.
bool mainMenuScript::isCamera = false;

namespace {

// `field` only names the reference in the error; an unset one is logged and the caller carries on
// with its other panels.
void SetShown(engine::Ref<engine::GameObject>& object, bool shown, const char* field) {
  if (engine::GameObject* o = object.Get()) {
    o->SetActive(shown);
  } else {
    engine::Log::Error(fmt::format("mainMenuScript: {} is not set in the scene", field));
  }
}

// Unlike SetShown, this passes over an unset source in silence.
void StopAudio(engine::Ref<engine::AudioSource>& source) {
  if (engine::AudioSource* audio = source.Get()) audio->Stop();
}

// Hands a settings address to the desktop; an unset one opens nothing and says so.
void OpenLink(const char* key, const char* operation) {
  const std::string url = engine::Settings::GetString(key);
  if (url.empty()) {
    engine::Log::Warning(fmt::format("{}: no web address is set for {} in the settings; nothing is opened", operation,
                                     key));
    return;
  }
  if (!engine::Application::OpenURL(url)) engine::Log::Warning(fmt::format("{}: could not open {}", operation, url));
}

}  // namespace

void mainMenuScript::Start() {
  // Process-wide: from here on every scene sees one touch, and the screen stays awake.
  engine::Input::SetMultiTouchEnabled(false);
  engine::Screen::SetSleepTimeout(-1);
  // Cleared before the first Update, so the loading screen stays until the flag is set anew.
  dataLoaded = false;
  SetShown(LoadingScreen, true, "LoadingScreen");
  // Gives the exit panel a slot of its own in the list, so BackKey can find and close it like any
  // other panel. Without this, a second back press would not close it.
  CheckedElement(tempPanels, kExitPanelSlot, "tempPanels") = exitPanel;
  StartCoroutine(ShowListPanel());
}

// Shows the list panel after a delay while the rest of Start has long finished; Update hides it
// again when it sees `dataLoaded`.
engine::Task mainMenuScript::ShowListPanel() {
  co_await engine::WaitForSeconds(kListPanelDelay);
  SetShown(SlimeListPanel, true, "SlimeListPanel");
}

void mainMenuScript::Update() {
  // The key is read before the loading screen goes, so a press in the frame the list is
  // ready still counts as pressed under the loading screen.
  BackKey();
  if (dataLoaded) {
    // Used up at once, so the panels are hidden one time per load and the list can be reopened
    // later by ClickOnHomeButton.
    dataLoaded = false;
    SetShown(SlimeListPanel, false, "SlimeListPanel");
    SetShown(LoadingScreen, false, "LoadingScreen");
  }
  if (engine::Text* label = coinsText.Get()) {
    const std::int32_t coins = prefs::Get(prefs::kCoins);
    // Formatting only when the total changed keeps the frame free of allocations.
    if (!coinsShown_ || coins != shownCoins_) {
      label->text = fmt::format("{}", coins);
      shownCoins_ = coins;
      coinsShown_ = true;
    }
  }
}

// Handles one press as one step: it closes a single panel or opens the exit panel, and ignores the
// key while the loading screen is up.
void mainMenuScript::BackKey() {
  const engine::GameObject* loading = LoadingScreen.Get();
  if (loading && loading->activeInHierarchy()) return;
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  // The search does not stop at the first hit, so the highest active slot wins: with slots 1 and 3
  // open, the first press closes 3 and the next closes 1.
  for (int slot = 0; slot < static_cast<int>(tempPanels.size()); ++slot) {
    const engine::GameObject* panel = tempPanels[static_cast<std::size_t>(slot)].Get();
    // Tests the hierarchy, so a panel whose parent is hidden does not count as open and cannot
    // swallow the press.
    if (panel && panel->activeInHierarchy()) {
      isActive = true;
      _index = slot;
    }
  }
  if (isActive) {
    // Reset before closing, or the next press would try to close the same slot again instead of
    // opening the exit panel.
    isActive = false;
    CheckedElement(tempPanels, _index, "tempPanels").Get()->SetActive(false);
  } else {
    SetShown(exitPanel, true, "exitPanel");
  }
}

void mainMenuScript::clickBack() { engine::SceneManager::LoadScene("MainMenu"); }

// Returns to the list panel from the slime or the more-fun panel; all three objects are set each
// time, so it does not matter which was showing.
void mainMenuScript::ClickOnHomeButton() {
  StaticScript::PlayClick();
  SetShown(slimeObj, false, "slimeObj");
  SetShown(SlimeListPanel, true, "SlimeListPanel");
  SetShown(MoreFunPanel, false, "MoreFunPanel");
  StopAudio(slimeAudio);
  Constant::ReportState(5, "ClickOnHomeButton");
}

void mainMenuScript::ClickOnAddSlimeButton() {
  StaticScript::PlayClick();
  engine::SceneManager::LoadScene("CreateSlime");
  StopAudio(slimeAudio);
}

void mainMenuScript::ClickOnMoreFunButton() {
  StaticScript::PlayClick();
  SetShown(slimeObj, false, "slimeObj");
  SetShown(SlimeListPanel, false, "SlimeListPanel");
  SetShown(MoreFunPanel, true, "MoreFunPanel");
  StopAudio(slimeAudio);
}

void mainMenuScript::OnPictureSlime() {
  StaticScript::PlayClick();
  engine::SceneManager::LoadScene("Picture Slime");
}

// Sets the flag before asking for the scene, so it is in place when that scene starts. The form
// without a parameter leaves the last value as it was.
void mainMenuScript::OnPictureSlime(bool cameraStatus) {
  isCamera = cameraStatus;
  StaticScript::PlayClick();
  engine::SceneManager::LoadScene("Picture Slime");
}

void mainMenuScript::OnInformationButtonClick() { StaticScript::PlayClick(); }
void mainMenuScript::OnInformationCloseButtonClick() { StaticScript::PlayClick(); }

void mainMenuScript::OnShareGame() {
  // The desktop has no messenger to hand the picture to.
  engine::Log::Message("Share game: the messenger is not installed, so nothing was sent");
}

void mainMenuScript::OnMoreGamesLink() {
  StaticScript::PlayClick();
  OpenLink(kDeveloperLink, "OnMoreGamesLink");
}

void mainMenuScript::OnRateUsLink() {
  StaticScript::PlayClick();
  // Stored whether or not the link opens. The key is `kRate`, not the `kRateUs` that RateUs::Start
  // checks, so this does not silence that pop-up.
  prefs::Set(prefs::kRate, 1);
  OpenLink(kStoreLink, "OnRateUsLink");
}

void mainMenuScript::VisitSiteBtnClick() {
  StaticScript::PlayClick();
  OpenLink(kPrivacyLink, "VisitSiteBtnClick");
}

// Records the consent only; no panel is hidden here.
void mainMenuScript::AcceptBtnClick() {
  StaticScript::PlayClick();
  prefs::Set(prefs::kPolicy, 1);
}

// Writes nothing, so the stored policy answer stays as it was.
void mainMenuScript::RemindMeLater() { StaticScript::PlayClick(); }

void mainMenuScript::ExitYes() { engine::Application::Quit(); }

void mainMenuScript::ExitNo() { SetShown(exitPanel, false, "exitPanel"); }

const engine::OperationTable& mainMenuScript::Operations() const {
  // Built once, on the first call, and shared by all instances; the strings are the names by which
  // operations are looked up, so renaming a method must leave them unchanged.
  static const engine::OperationTable table = [] {
    engine::OperationTable t;
    t.Add("clickBack", &mainMenuScript::clickBack);
    t.Add("ClickOnHomeButton", &mainMenuScript::ClickOnHomeButton);
    t.Add("ClickOnAddSlimeButton", &mainMenuScript::ClickOnAddSlimeButton);
    t.Add("ClickOnMoreFunButton", &mainMenuScript::ClickOnMoreFunButton);
    // OnPictureSlime has two overloads, so its name alone does not pick one; the separately named
    // methods do.
    t.Add("OnPictureSlime", &mainMenuScript::OnPictureSlimeNoFlag);
    // The form with the camera flag; one name maps to one form in the table.
    t.Add("OnPictureSlime(cameraStatus)", &mainMenuScript::OnPictureSlimeWithFlag);
    t.Add("OnInformationButtonClick", &mainMenuScript::OnInformationButtonClick);
    t.Add("OnInformationCloseButtonClick", &mainMenuScript::OnInformationCloseButtonClick);
    t.Add("OnShareGame", &mainMenuScript::OnShareGame);
    t.Add("OnMoreGamesLink", &mainMenuScript::OnMoreGamesLink);
    t.Add("OnRateUsLink", &mainMenuScript::OnRateUsLink);
    t.Add("VisitSiteBtnClick", &mainMenuScript::VisitSiteBtnClick);
    t.Add("AcceptBtnClick", &mainMenuScript::AcceptBtnClick);
    t.Add("RemindMeLater", &mainMenuScript::RemindMeLater);
    t.Add("ExitYes", &mainMenuScript::ExitYes);
    t.Add("ExitNo", &mainMenuScript::ExitNo);
    return t;
  }();
  return table;
}
