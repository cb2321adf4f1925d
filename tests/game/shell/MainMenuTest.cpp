// The main menu's start, its loading screen and back key, its links, and the small panel
// components that come with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/audio/Audio.h"
#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/render/Renderers.h"
#include "engine/store/Settings.h"
#include "engine/ui/Ui.h"
#include "game/diagnostics/StaticScript.h"
#include "game/host/WatchVideo.h"
#include "game/shell/HidePanel.h"
#include "game/shell/HidePopUp.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/RateUs.h"
#include "game/shell/mainMenuScript.h"
#include "support/QueueInput.h"

namespace {

// The press is only queued here, so a test has to run frames before the menu can react to it.
void PressBack() {
  support::QueueKeyPress(engine::Key::Escape);
}

}  // namespace

// Builds a menu with its panels by hand and leaves it switched off. A test changes what it needs
// first, then calls Start or StartAndLoad. One frame is 0.02 s, which turns the frame counts below
// into times.
class MainMenuTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::PlayerPrefs::DeleteAll();
    engine::Settings::Clear();
    // Addresses are collected in order instead of reaching a browser. Returning true reports each
    // one as opened.
    engine::Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    mainMenuScript::dataLoaded = true;  // left over from an earlier visit
    // Set to the opposite of what the menu's start leaves, so that the start's change can be seen.
    engine::Input::SetMultiTouchEnabled(true);
    engine::GameObject* object = scene().CreateObject("mainMenuScript");
    // Switched off before the component is added, so that its start waits until all the fields
    // below are set.
    object->SetActive(false);
    menu = object->AddComponent<mainMenuScript>();
    auto panel = [this](const char* name) {
      engine::GameObject* p = scene().CreateObject(name);
      p->SetActive(false);
      return p;
    };
    list = panel("SlimeListPanel");
    moreFun = panel("MoreFunPanel");
    loading = panel("LoadingScreen");
    exitPanel = panel("ExitPanel");
    info = panel("InformationPanel");
    privacy = panel("PrivacyPanel");
    slime = scene().CreateObject("Home Slime");
    menu->SlimeListPanel = list;
    menu->MoreFunPanel = moreFun;
    menu->LoadingScreen = loading;
    menu->exitPanel = exitPanel;
    menu->slimeObj = slime;
    coins = scene().CreateObject("Coins")->AddComponent<engine::Text>();
    menu->coinsText = coins;
    // The order is the back key's priority, with higher entries closing first. The start puts the
    // exit panel into the empty entry 1, while the empty last entry stays and has to be skipped.
    menu->tempPanels = {list, nullptr, moreFun, info, privacy, nullptr};
  }
  // Multi-touch, the preferences and the settings are global, so they are put back here and do not
  // leak into the next test.
  void TearDown() override {
    engine::Input::SetMultiTouchEnabled(true);
    engine::PlayerPrefs::DeleteAll();
    engine::Settings::Clear();
    EngineTest::TearDown();
  }
  void Start() {
    menu->gameObject().SetActive(true);
    Frames(1);
  }
  // Started, the list built and the loading screen gone.
  void StartAndLoad() {
    Start();
    // 15 frames are 0.3 s, past the moment at about 0.2 s when the list is shown. Setting the flag
    // earlier would mix the two steps of the start.
    Frames(15);
    mainMenuScript::dataLoaded = true;
    Frames(1);
  }
  bool LoggedStart(engine::LogLevel level, const std::string& prefix) const {
    // A search that may match only at position 0 is a prefix test, so a message may go on after
    // the given text.
    return std::any_of(log.begin(), log.end(),
                       [&](const engine::LogEntry& e) { return e.level == level && e.text.rfind(prefix, 0) == 0; });
  }

  mainMenuScript* menu = nullptr;
  engine::GameObject *list = nullptr, *moreFun = nullptr, *loading = nullptr, *exitPanel = nullptr, *info = nullptr,
                     *privacy = nullptr, *slime = nullptr;
  engine::Text* coins = nullptr;
  std::vector<std::string> opened;
};

TEST_F(MainMenuTest, TheStartCoversTheListWithTheLoadingScreenUntilTheListIsBuilt) {
  Start();
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
  EXPECT_EQ(engine::Screen::sleepTimeout(), -1);
  EXPECT_FALSE(mainMenuScript::dataLoaded);
  EXPECT_TRUE(loading->activeSelf());
  // The entry was null in SetUp; the size check below shows that it was filled in place, not
  // inserted.
  EXPECT_EQ(menu->tempPanels[1].Get(), exitPanel);
  EXPECT_EQ(menu->tempPanels.size(), 6u);

  Frames(8);  // 0.16 s after the start
  EXPECT_FALSE(list->activeSelf());
  Frames(3);  // 0.22 s
  EXPECT_TRUE(list->activeSelf());

  Frames(20);  // nothing goes while the list is not built
  EXPECT_TRUE(loading->activeSelf());
  mainMenuScript::dataLoaded = true;
  Frames(1);
  // The menu clears the flag as it uses it, so a later visit waits for its own list again.
  EXPECT_FALSE(mainMenuScript::dataLoaded);
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_FALSE(list->activeSelf());
  EXPECT_TRUE(slime->activeSelf());
}

TEST_F(MainMenuTest, TheBackKeyClosesTheHighestOpenPanelThenAsksToLeave) {
  StartAndLoad();
  // Entries 0 and 3 of tempPanels are open. The first press closes entry 3 and leaves its number
  // in _index; the second closes entry 0.
  list->SetActive(true);
  info->SetActive(true);

  PressBack();
  Frames(2);
  EXPECT_FALSE(info->activeSelf());
  EXPECT_TRUE(list->activeSelf());
  EXPECT_EQ(menu->_index, 3);
  EXPECT_FALSE(menu->isActive);

  PressBack();
  Frames(2);
  EXPECT_FALSE(list->activeSelf());
  EXPECT_FALSE(exitPanel->activeSelf());

  // With no listed panel open, the press opens the exit panel instead.
  PressBack();
  Frames(2);
  EXPECT_TRUE(exitPanel->activeSelf());

  // The exit panel is listed too, so the next press closes it.
  PressBack();
  Frames(2);
  EXPECT_FALSE(exitPanel->activeSelf());
}

TEST_F(MainMenuTest, TheBackKeyDoesNothingUnderTheLoadingScreen) {
  Start();
  // 0.24 s after the start the list is showing, but dataLoaded is still false, so the loading
  // screen stays up.
  Frames(12);
  // An open panel gives the key something to close; without it, only the exit panel could show
  // that the press had been taken.
  info->SetActive(true);
  PressBack();
  Frames(2);
  EXPECT_TRUE(info->activeSelf());
  EXPECT_FALSE(exitPanel->activeSelf());
}

TEST_F(MainMenuTest, TheCoinLabelFollowsTheStoredTotal) {
  StartAndLoad();
  EXPECT_EQ(coins->text, "0");
  // Written straight to the store with no call to the menu, so the label must read the total again
  // by itself.
  engine::PlayerPrefs::SetInt("coins", 1250);
  Frames(1);
  EXPECT_EQ(coins->text, "1250");
}

TEST_F(MainMenuTest, PanelButtonsShowAndHideTheirPanels) {
  StartAndLoad();
  menu->ClickOnMoreFunButton();
  EXPECT_FALSE(slime->activeSelf());
  EXPECT_FALSE(list->activeSelf());
  EXPECT_TRUE(moreFun->activeSelf());
  menu->ClickOnHomeButton();
  EXPECT_TRUE(list->activeSelf());
  EXPECT_FALSE(moreFun->activeSelf());
  exitPanel->SetActive(true);
  // "No" is tried before "Yes", because once a quit is requested the check for no request could
  // not pass.
  menu->ExitNo();
  EXPECT_FALSE(exitPanel->activeSelf());
  EXPECT_FALSE(engine::Application::quitRequested());
  menu->ExitYes();
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MainMenuTest, TheMenuButtonsClickAndThoseThatLeaveTheHomeViewSilenceItsSlime) {
  // Some of these buttons ask for a scene, so the names must be in the build list. The scenes are
  // left empty as nothing in them is looked at.
  for (const char* name : {"CreateSlime", "Picture Slime", "MainMenu"})
    engine::SceneManager::AddToBuildList(name, [](engine::Scene&) {});
  engine::GameObject* reporter = scene().CreateObject("StaticScript");
  auto* click = reporter->AddComponent<engine::AudioSource>();
  click->clip = std::make_shared<engine::AudioClip>();
  reporter->AddComponent<StaticScript>()->adSrc = click;
  auto* slimeAudio = slime->AddComponent<engine::AudioSource>();
  slimeAudio->clip = std::make_shared<engine::AudioClip>();
  menu->slimeAudio = slimeAudio;
  StartAndLoad();
  // The expected effect of one operation on the two sources: whether the click sounds, and whether
  // the slime falls silent.
  struct Case {
    const char* operation;
    bool clicks;
    bool stopsTheSlime;
  };
  const Case cases[] = {
      {"ClickOnHomeButton", true, true},       {"ClickOnAddSlimeButton", true, true},
      {"ClickOnMoreFunButton", true, true},    {"OnPictureSlime", true, false},
      {"OnInformationButtonClick", true, false}, {"OnInformationCloseButtonClick", true, false},
      {"OnMoreGamesLink", true, false},        {"OnRateUsLink", true, false},
      {"VisitSiteBtnClick", true, false},      {"AcceptBtnClick", true, false},
      {"RemindMeLater", true, false},          {"OnShareGame", false, false},
      {"clickBack", false, false},             {"ExitNo", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Both sources are reset for each case, since an earlier one may have started the click or
    // stopped the slime. The checks follow the call with no frame between, so the operation itself
    // must do both.
    click->Stop();
    slimeAudio->Play();
    menu->CallOperation(c.operation);
    EXPECT_EQ(click->isPlaying(), c.clicks);
    EXPECT_EQ(slimeAudio->isPlaying(), !c.stopsTheSlime);
  }
}

TEST_F(MainMenuTest, BackLoadsTheTitle) {
  engine::SceneManager::AddToBuildList("MainMenu", [](engine::Scene& s) { s.CreateObject("Title Marker"); });
  StartAndLoad();
  menu->clickBack();
  // The load takes effect in the next frame, not inside clickBack.
  Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainMenu");
}

TEST_F(MainMenuTest, LinksOpenTheAddressesOfTheSettingsAndAnUnsetOneOpensNothing) {
  StartAndLoad();
  menu->OnRateUsLink();
  menu->OnMoreGamesLink();
  menu->VisitSiteBtnClick();
  // With the settings cleared, each link must name its operation and the missing key in a warning.
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(LoggedStart(engine::LogLevel::Warning, "OnRateUsLink: no web address is set for links.store"));
  EXPECT_TRUE(LoggedStart(engine::LogLevel::Warning, "OnMoreGamesLink: no web address is set for links.developer"));
  EXPECT_TRUE(LoggedStart(engine::LogLevel::Warning, "VisitSiteBtnClick: no web address is set for links.privacy"));
  // The rating is recorded even though no address could be opened.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("rate", 0), 1);

  ASSERT_TRUE(engine::Settings::LoadText(
      "[links]\nstore = \"https://example.org/s\"\ndeveloper = \"https://example.org/d\"\n"
      "privacy = \"https://example.org/p\"\n",
      "test"));
  menu->OnRateUsLink();
  menu->OnMoreGamesLink();
  menu->VisitSiteBtnClick();
  // Comparing the whole list also proves that the earlier calls added nothing and that each link
  // opened once, in call order.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/s", "https://example.org/d",
                                              "https://example.org/p"}));
  // Visiting the privacy page is not consent: the key appears only after the accept button.
  EXPECT_EQ(engine::PlayerPrefs::HasKey("policy"), false);
  menu->AcceptBtnClick();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("policy", 0), 1);
}

TEST_F(MainMenuTest, SharingTheGameOnTheDesktopSendsNothingAndSaysSo) {
  StartAndLoad();
  menu->OnShareGame();
  EXPECT_TRUE(LoggedStart(engine::LogLevel::Message, "Share game: the messenger is not installed"));
  EXPECT_TRUE(opened.empty());
}

// The name with a parameter in brackets selects the form that takes the flag. The plain name must
// leave the flag as it was, which is why it is still true after the second call.
TEST_F(MainMenuTest, ThePictureButtonWithACameraFlagRecordsIt) {
  StartAndLoad();
  mainMenuScript::isCamera = false;
  EXPECT_TRUE(menu->CallOperation("OnPictureSlime(cameraStatus)", true));
  EXPECT_TRUE(mainMenuScript::isCamera);
  EXPECT_TRUE(menu->CallOperation("OnPictureSlime"));
  EXPECT_TRUE(mainMenuScript::isCamera);
  // The flag is static and would carry over into other tests.
  mainMenuScript::isCamera = false;
}

// A plain test without the fixture, so it resets the runtime itself, before and after.
TEST(LoadingScreenTest, ThreeFramesAtOneASecondLoopInOrder) {
  engine::Runtime::Get().ResetForTests();
  engine::Runtime::Get().SetFixedStep(0.25f);
  engine::GameObject* object = engine::SceneManager::GetActiveScene().CreateObject("Loading");
  object->SetActive(false);
  auto* image = object->AddComponent<engine::Image>();
  auto* screen = object->AddComponent<LoadingScreen>();
  screen->speed = 1.0f;
  screen->spriteChanrgeTime = 1.0f;
  for (int i = 0; i < 3; ++i) {
    screen->loadingSprites.push_back(std::make_shared<engine::Sprite>());
    // The names are the indexes, which lets the shown frames be read as one string.
    screen->loadingSprites.back()->name = std::to_string(i);
  }
  screen->loadingImage = image;
  object->SetActive(true);
  // What the image shows after each step of a quarter second: one frame a second.
  std::string shown;
  for (int step = 0; step < 24; ++step) {
    engine::Runtime::Get().Step();
    shown += image->sprite ? image->sprite->name : "-";
  }
  // The first picture comes at step 4, after 4 x 0.25 = 1 s, hence three dashes. Each picture then
  // stays for four steps, and after 2 the loop returns to 0; step 24 is the first of the second 2.
  EXPECT_EQ(shown, "---000011112222000011112");
  EXPECT_EQ(screen->length, 3);
  engine::Runtime::Get().ResetForTests();
}

TEST(RateUsTest, ThePopUpShowsAtTheThirdAndEveryOtherSceneStartUntilThePlayerRated) {
  engine::Runtime::Get().ResetForTests();
  engine::PlayerPrefs::DeleteAll();
  // The counter is static and counts across scenes, so it must begin at a known value for the
  // pattern to hold.
  RateUs::counter = 1;
  std::string shown;
  // Imitates one visit to a scene: a hidden pop-up and a new RateUs, one step for its start, then
  // both destroyed. The second step clears them away before the next visit.
  auto sceneStart = [&] {
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    engine::GameObject* popup = scene.CreateObject("Rate");
    popup->SetActive(false);
    engine::GameObject* holder = scene.CreateObject("RateUs");
    holder->AddComponent<RateUs>()->oth = popup;
    engine::Runtime::Get().Step();
    shown += popup->activeSelf() ? "R" : ".";
    engine::Destroy(popup);
    engine::Destroy(holder);
    engine::Runtime::Get().Step();
  };
  for (int i = 0; i < 7; ++i) sceneStart();
  // Starts 3, 5 and 7 show the pop-up. The count goes on below: start 9 shows it again, while 11
  // and 13 would have done so but for the stored 1.
  EXPECT_EQ(shown, "..R.R.R");
  engine::PlayerPrefs::SetInt("RateUs", 2);  // only 1 stops it
  for (int i = 0; i < 2; ++i) sceneStart();
  EXPECT_EQ(shown, "..R.R.R.R");
  engine::PlayerPrefs::SetInt("RateUs", 1);
  for (int i = 0; i < 4; ++i) sceneStart();
  EXPECT_EQ(shown, "..R.R.R.R....");
  engine::PlayerPrefs::DeleteAll();
  RateUs::counter = 1;
  engine::Runtime::Get().ResetForTests();
}

TEST_F(MainMenuTest, ASelfHidingPopUpHidesAfterItsWaitEachTimeItIsShown) {
  engine::GameObject* popup = scene().CreateObject("Toast Panel");
  popup->SetActive(false);
  popup->AddComponent<HidePopUp>()->waitTime = 0.5f;
  // The wait of 0.5 s is 25 frames, so the pop-up is still there after 24 and gone after 26. The
  // second round shows that the wait begins anew at each activation.
  for (int round = 0; round < 2; ++round) {
    popup->SetActive(true);
    Frames(24);
    EXPECT_TRUE(popup->activeSelf());
    Frames(2);
    EXPECT_FALSE(popup->activeSelf());
  }
}

namespace {

// A scene whose pop-up the video controller opens (moving the camera to it) and HidePanel
// closes: a camera, the canvas "PlayCanvas" with one hidden child, "RewardedVideoCaller"
// with the pop-up at child 2, and the controller.
struct PopUpScene {
  engine::GameObject* camera = nullptr;
  engine::GameObject* canvasChild = nullptr;
  engine::GameObject* popup = nullptr;
  HidePanel* hide = nullptr;
  WatchVideo* video = nullptr;
};
// Global because the scene builder is a plain function with no fixture to write to. Each load
// fills it again, so pointers copied from it before a load must not be used afterwards.
PopUpScene popUpScene;

// The two places differ, so a camera left at the panel cannot pass for a restored one.
const glm::vec3 kCameraStart{0.0f, 50.0f, 0.0f};
const glm::vec3 kPanel{0.0f, 0.0f, -40.0f};

void BuildPopUpScene(engine::Scene& scene) {
  popUpScene = {};
  popUpScene.camera = scene.CreateObject("Main Camera");
  popUpScene.camera->tag = "MainCamera";
  popUpScene.camera->AddComponent<engine::Camera>();
  popUpScene.camera->transform().localPosition = kCameraStart;
  popUpScene.canvasChild = scene.CreateObject("PlayCanvas")->CreateChild("Header");
  popUpScene.canvasChild->SetActive(false);
  engine::GameObject* caller = scene.CreateObject("RewardedVideoCaller");
  // Two fillers put the pop-up at child index 2; adding or removing one would move it.
  caller->CreateChild("0");
  caller->CreateChild("1");
  popUpScene.popup = caller->CreateChild("Pop Up");
  popUpScene.popup->SetActive(false);
  popUpScene.hide = popUpScene.popup->AddComponent<HidePanel>();
  engine::GameObject* controller = scene.CreateObject("WatchVideo");
  for (const char* name : {"0", "1", "2"}) controller->CreateChild(name)->SetActive(false);
  popUpScene.video = controller->AddComponent<WatchVideo>();
  popUpScene.video->positionOfPanel = kPanel;
}

}  // namespace

// Reuses the menu fixture's setup and cleanup, but works on the loaded scene through popUpScene
// and leaves the menu alone.
class MainMenuPopUpTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    engine::SceneManager::AddToBuildList("mainScene", BuildPopUpScene);
    // The same builder under a second name: the two scenes differ in name only, so nothing else
    // can tell a saved position of one from the other's.
    engine::SceneManager::AddToBuildList("Elsewhere", BuildPopUpScene);
    Load("mainScene");
  }
  void TearDown() override {
    // The canvas name is static, so the value set by a test is taken back here.
    WatchVideo::nameOfCanvas = "none";
    WatchVideo::RestoreSavedCamera();  // leaves nothing saved for the next test
    MainMenuTest::TearDown();
  }
  void Load(const char* name) {
    engine::SceneManager::LoadSceneNow(name);
    // The scene is built by the call above; this frame lets its components start before a test
    // uses them.
    Frames(1);
  }
  // Closes the pop-up with its button and checks it hides after 0.2 s, not before.
  void Close() {
    popUpScene.hide->PanelOff();
    // 9 frames are 0.18 s and 11 are 0.22 s, one on each side of the wait.
    Frames(9);
    EXPECT_TRUE(popUpScene.popup->activeSelf());
    Frames(2);
    EXPECT_FALSE(popUpScene.popup->activeSelf());
  }
  glm::vec3 CameraAt() const { return popUpScene.camera->transform().position(); }
};

TEST_F(MainMenuPopUpTest, ClosingAPopUpRestoresTheCameraAndTheSavedCanvas) {
  // "none" has to come first: the round with "PlayCanvas" leaves the header showing, and nothing
  // hides it again.
  for (const char* name : {"none", "PlayCanvas"}) {
    SCOPED_TRACE(name);
    WatchVideo::nameOfCanvas = name;
    popUpScene.video->Paused_Fun();
    ASSERT_TRUE(popUpScene.popup->activeSelf());
    // Without this move, finding the camera at its start after closing would prove nothing.
    ASSERT_EQ(CameraAt(), kPanel);
    Close();
    EXPECT_EQ(CameraAt(), kCameraStart);
    EXPECT_EQ(popUpScene.canvasChild->activeSelf(), std::string(name) == "PlayCanvas");
  }
}

TEST_F(MainMenuPopUpTest, ClosingAPopUpLeavesTheCameraWithNoPositionSavedInThisScene) {
  const glm::vec3 moved{7.0f, 0.0f, 0.0f};
  // A position is used once: a second close finds nothing saved.
  popUpScene.video->Paused_Fun();
  Close();
  // A third place, neither the start nor the panel, so that any restoring would show.
  popUpScene.camera->transform().SetPosition(moved);
  // Shown directly, not through Paused_Fun, so no new position is saved for this close.
  popUpScene.popup->SetActive(true);
  Close();
  EXPECT_EQ(CameraAt(), moved);

  // A position saved in another scene is not this scene's.
  popUpScene.video->Paused_Fun();
  // Leaves with the pop-up open and its position not yet used. From here on popUpScene refers to
  // the new scene's objects.
  Load("Elsewhere");
  popUpScene.camera->transform().SetPosition(moved);
  popUpScene.popup->SetActive(true);
  Close();
  EXPECT_EQ(CameraAt(), moved);
}
