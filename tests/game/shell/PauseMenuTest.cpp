// The pause pop-up: opening, resume (and what it restores), the timeline of home, back and
// restart, the sound buttons, the back key, and a scene set up wrongly.

#include "ShellFixture.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "game/data/PrefKeys.h"
#include "game/diagnostics/StaticScript.h"
#include "game/host/WatchVideo.h"
#include "game/shell/ClickedDetactorAds.h"
#include "game/shell/MusicManager.h"
#include "game/host/DevelopmentHostOverlay.h"
#include "game/shell/PauseOnBackKey.h"
#include "game/shell/Paused_Menu.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

// Filled by the scene builder of the pause scenes.
struct PauseScene {
  Paused_Menu* menu = nullptr;
  GameObject* popup = nullptr;
  GameObject* pauseButton = nullptr;
  GameObject* soundOn = nullptr;
  GameObject* soundOff = nullptr;
  GameObject* canvasChild = nullptr;
  engine::Camera* camera = nullptr;
};
PauseScene built;

// A camera, a canvas with one hidden child, and "RewardedVideoCaller" with the pause button
// at child 0 and the pop-up at child 2.
void BuildPauseScene(engine::Scene& scene) {
  built = {};
  GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().localPosition = {0.0f, 1.0f, -10.0f};
  built.camera = cameraObject->AddComponent<engine::Camera>();
  GameObject* canvas = scene.CreateObject("Canvas");
  built.canvasChild = canvas->CreateChild("Hidden Panel");
  built.canvasChild->SetActive(false);

  GameObject* holder = scene.CreateObject("RewardedVideoCaller");
  built.pauseButton = holder->CreateChild("Pause Button");
  holder->CreateChild("Badge");
  built.popup = holder->CreateChild("Pause PopUp");
  built.menu = built.popup->AddComponent<Paused_Menu>();
  built.menu->pauseBtn = built.pauseButton;
  built.soundOn = built.popup->CreateChild("Sound On");
  built.soundOff = built.popup->CreateChild("Sound Off");
  built.menu->soundOn = built.soundOn;
  built.menu->soundOff = built.soundOff;
  auto* detector = built.pauseButton->AddComponent<ClickedDetactorAds>();
  detector->TragetObject = built.popup;
  detector->SendMessageToTraget = "Paused_Fun";
  built.popup->SetActive(false);
  auto* backKey = holder->AddComponent<PauseOnBackKey>();
  backKey->menu = built.menu;
  backKey->pauseBtn = built.pauseButton;
}

class PauseMenuTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    for (const char* name : {"Zero", "One", "Two", "Three", "Four", "Scene1"})
      SceneManager::AddToBuildList(name, BuildPauseScene);
    WatchVideo::nameOfCanvas = "none";
  }
  void Load(const char* name) {
    SceneManager::LoadSceneNow(name);
    Frames(1);
  }
  bool DetectorOn() const { return built.pauseButton->GetComponent<ClickedDetactorAds>()->enabled(); }
  // Escape goes down in the next frame and comes up in the one after.
  void BackKey() {
    support::QueueKeyPress(engine::Key::Escape);
    Frames(2);
  }
};

TEST_F(PauseMenuTest, TheBackKeyOpensThePopUpAsThePauseButtonDoesAndClosesItAsResumeDoes) {
  Load("Three");
  BackKey();
  EXPECT_TRUE(built.popup->activeSelf());
  EXPECT_FALSE(DetectorOn()) << "opened as the pause button opens it";

  // Closing takes the resume's 0.2 s. A second press meanwhile asks for no second resume: one
  // would close the pop-up that a third press opens right after.
  BackKey();
  EXPECT_TRUE(built.popup->activeSelf());
  BackKey();
  Frames(8);
  EXPECT_FALSE(built.popup->activeSelf());
  EXPECT_TRUE(DetectorOn());
  EXPECT_EQ(prefs::Get(prefs::kPause), 0);
  BackKey();
  Frames(20);
  EXPECT_TRUE(built.popup->activeSelf()) << "a second resume closed the pop-up opened again";
  BackKey();
  Frames(10);
  EXPECT_FALSE(built.popup->activeSelf());

  // Opened by the video controller the pause button stays live, and the key still closes it.
  built.popup->SetActive(true);
  BackKey();
  Frames(10);
  EXPECT_FALSE(built.popup->activeSelf());

  // While the pause button takes no taps the key opens nothing either.
  built.pauseButton->GetComponent<ClickedDetactorAds>()->SetEnabled(false);
  BackKey();
  EXPECT_FALSE(built.popup->activeSelf());
  built.pauseButton->GetComponent<ClickedDetactorAds>()->SetEnabled(true);

  // Home under way: the key does not resume a second time, and the scene still changes.
  BackKey();
  ASSERT_TRUE(built.popup->activeSelf());
  built.menu->Home_Fun();
  BackKey();
  const engine::Scene* before = &SceneManager::GetActiveScene();
  for (int i = 0; i < 60 && &SceneManager::GetActiveScene() == before; ++i) Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Scene1");
}

TEST_F(PauseMenuTest, TheBackKeyOpensNothingUnderTheDevelopmentHostsVideo) {
  Load("Three");
  bool ended = false;
  DevelopmentHostOverlay::PlayVideo("video", 3.0f, [&](bool) { ended = true; });
  Frames(1);
  BackKey();
  EXPECT_FALSE(built.popup->activeSelf()) << "the pause menu opened behind the video";
  EXPECT_FALSE(ended);
  for (int i = 0; i < 400 && !ended; ++i) Frames(1);
  ASSERT_TRUE(ended);
  BackKey();
  EXPECT_TRUE(built.popup->activeSelf()) << "the key works again once the video is over";
}

TEST_F(PauseMenuTest, HomeBackAndRestartResumeFirstAndThenLoadTheirScene) {
  struct Case {
    const char* operation;
    const char* expectedScene;
  };
  const Case cases[] = {{"Home_Fun", "Scene1"}, {"Back_Fun", "Two"}, {"Restart_Fun", "Three"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    Load("Three");
    built.menu->Paused_Fun();
    ASSERT_TRUE(built.popup->activeSelf());
    ASSERT_FALSE(DetectorOn());
    engine::Time::SetTimeScale(0.5f);  // the resume puts it back to 1
    prefs::Set(prefs::kPause, 1);         // as the rewarded-video controller's opening stores it
    GameObject* popup = built.popup;
    const engine::Scene* before = &SceneManager::GetActiveScene();
    built.menu->CallOperation(c.operation);
    while (popup->activeSelf()) Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(DetectorOn());
    EXPECT_EQ(prefs::Get(prefs::kPause), 0);
    // The load still runs after the pop-up that carries the deferred call was hidden.
    for (int i = 0; i < 100 && &SceneManager::GetActiveScene() == before; ++i) Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), c.expectedScene);
  }
}

TEST_F(PauseMenuTest, TheTimelineCountsFromThePressAtFullSpeed) {
  Load("Three");
  built.menu->Paused_Fun();
  GameObject* popup = built.popup;
  built.menu->Restart_Fun();
  const engine::Scene* before = &SceneManager::GetActiveScene();
  int frames = 0;
  int hiddenAt = -1, loadedAt = -1;
  while (loadedAt < 0 && frames < 100) {
    Frames(1);
    ++frames;
    if (hiddenAt < 0 && &SceneManager::GetActiveScene() == before && !popup->activeSelf()) hiddenAt = frames;
    if (&SceneManager::GetActiveScene() != before) loadedAt = frames;
  }
  // 0.02 s frames: the resume in the frame that reaches 0.2 s, the reload in the one that
  // reaches 1 s (the switch itself lands at the end of that frame).
  EXPECT_EQ(hiddenAt, 10);
  EXPECT_EQ(loadedAt, 50);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 3);
}

TEST_F(PauseMenuTest, BackGoesOneBuildIndexDown) {
  struct Case {
    const char* from;
    int expected;
  };
  for (const Case& c : {Case{"One", 0}, Case{"Three", 2}, Case{"Four", 3}}) {
    SCOPED_TRACE(c.from);
    Load(c.from);
    built.menu->myBackBtn();
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), c.expected);
    built.menu->myrestartBtn();
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), c.expected);
  }
}

TEST_F(PauseMenuTest, ResumeMovesTheCameraOnlyToAPositionThatWasSaved) {
  Load("Two");
  const glm::vec3 start = built.camera->transform().position();
  // Opened by this menu: nothing saved, so the camera stays where it is.
  built.menu->Paused_Fun();
  built.camera->transform().SetPosition({3.0f, 3.0f, 3.0f});
  built.menu->_delay();
  EXPECT_EQ(built.camera->transform().position(), glm::vec3(3.0f));

  // Opened by the video controller: the camera goes to the panel and comes back.
  built.camera->transform().SetPosition(start);
  GameObject* controller = scene().CreateObject("WatchVideo");
  controller->CreateChild("0");
  controller->CreateChild("1");
  controller->CreateChild("2");
  auto* video = controller->AddComponent<WatchVideo>();
  video->positionOfPanel = {0.0f, 50.0f, 0.0f};
  video->Paused_Fun();
  EXPECT_EQ(built.camera->transform().position(), glm::vec3(0.0f, 50.0f, 0.0f));
  EXPECT_EQ(prefs::Get(prefs::kPause), 1);
  EXPECT_TRUE(DetectorOn());  // that opening leaves the pause button working
  built.menu->_delay();
  EXPECT_EQ(built.camera->transform().position(), start);
  // Used once: a later resume leaves the camera alone.
  built.camera->transform().SetPosition({7.0f, 0.0f, 0.0f});
  built.menu->_delay();
  EXPECT_EQ(built.camera->transform().position(), glm::vec3(7.0f, 0.0f, 0.0f));

  // A position saved in another scene is not this scene's.
  video->Paused_Fun();
  Load("Four");
  built.camera->transform().SetPosition({9.0f, 0.0f, 0.0f});
  built.menu->_delay();
  EXPECT_EQ(built.camera->transform().position(), glm::vec3(9.0f, 0.0f, 0.0f));
}

TEST_F(PauseMenuTest, ResumeShowsTheSavedCanvasOnlyWhenItIsNamedAndThere) {
  struct Case {
    const char* canvasName;
    bool shown;
  };
  for (const Case& c : {Case{"none", false}, Case{"No Such Canvas", false}, Case{"Canvas", true}}) {
    SCOPED_TRACE(c.canvasName);
    Load("Two");
    WatchVideo::nameOfCanvas = c.canvasName;
    built.menu->Paused_Fun();
    built.menu->_delay();
    EXPECT_EQ(built.canvasChild->activeSelf(), c.shown);
    EXPECT_FALSE(built.popup->activeSelf());
  }
}

TEST_F(PauseMenuTest, TheSoundButtonsSwitchTheVolumeTheKeyAndTheirObjects) {
  Load("Two");
  built.soundOn->SetActive(false);  // as a scene built with the sound on has it
  built.menu->Disable_sounds();
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_EQ(prefs::Get(prefs::kSounds), 0);
  EXPECT_TRUE(built.soundOn->activeSelf());
  EXPECT_FALSE(built.soundOff->activeSelf());
  built.menu->enable_sounds();
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_EQ(prefs::Get(prefs::kSounds), 1);
  EXPECT_FALSE(built.soundOn->activeSelf());
  EXPECT_TRUE(built.soundOff->activeSelf());
  // Opening does not bring them in line with "sounds".
  prefs::Set(prefs::kSounds, 0);
  built.menu->Paused_Fun();
  EXPECT_TRUE(built.soundOff->activeSelf());
  built.menu->GoingToStore();
  EXPECT_EQ(prefs::Get(prefs::kRateUs), 1);
}

// The pop-up's buttons as a scene binds them: each kind of click handling a button carries
// goes off and comes back on, and an object carrying none is passed over.
TEST_F(PauseMenuTest, DisableAndEnableSwitchEveryKindOfClickHandlingOfThePopUpsButtons) {
  Load("Two");
  GameObject* sprite = built.popup->CreateChild("Sprite Button");
  sprite->AddComponent<engine::BoxCollider2D>();
  sprite->AddComponent<ClickedDetactorAds>();
  GameObject* ui = built.popup->CreateChild("UI Button");
  ui->AddComponent<engine::Button>();
  GameObject* box = built.popup->CreateChild("3D Button");
  box->AddComponent<engine::BoxCollider>();
  GameObject* bare = built.popup->CreateChild("Bare");  // carries nothing: passed over
  built.menu->Buttons = {sprite, ui, box, bare};
  const std::vector<engine::Component*> handlers = {
      sprite->GetComponent<ClickedDetactorAds>(), sprite->GetComponent<engine::BoxCollider2D>(),
      ui->GetComponent<engine::Button>(), box->GetComponent<engine::BoxCollider>()};
  ASSERT_EQ(std::count(handlers.begin(), handlers.end(), nullptr), 0);
  auto onCount = [&] { return std::count_if(handlers.begin(), handlers.end(), [](auto* c) { return c->enabled(); }); };
  ASSERT_EQ(onCount(), 4);
  built.popup->SendMessage("DisableAllButtons");
  EXPECT_EQ(onCount(), 0);
  built.popup->SendMessage("EnableAllButons");
  EXPECT_EQ(onCount(), 4);
}

TEST_F(PauseMenuTest, MusicZeroKeepsTheSceneSilentEvenAfterSoundOn) {
  Load("Two");
  auto* music = scene().CreateObject("Music")->AddComponent<MusicManager>();
  Frames(1);
  EXPECT_EQ(prefs::Get(prefs::kMusic), 1);  // made on first wake
  music->setMusic(0);
  built.menu->enable_sounds();
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  Frames(1);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  prefs::Set(prefs::kMusic, 5);  // a foreign value changes nothing
  built.menu->enable_sounds();
  Frames(2);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  prefs::Set(prefs::kMusic, 0);  // only an absent key is made: a later wake keeps the choice
  scene().CreateObject("Music Again")->AddComponent<MusicManager>();
  Frames(1);
  EXPECT_EQ(prefs::Get(prefs::kMusic), 0);
}

TEST_F(PauseMenuTest, AScenewithoutThePopUpIsReportedAndThePauseButtonStaysLive) {
  Load("Two");
  StaticScript* reporter = scene().CreateObject("StaticScript")->AddComponent<StaticScript>();
  (void)reporter;
  engine::Destroy(built.popup->parent()->GetChild(2));
  Frames(1);
  built.menu = nullptr;
  auto* standIn = scene().CreateObject("Pause Menu")->AddComponent<Paused_Menu>();
  standIn->pauseBtn = built.pauseButton;
  standIn->Paused_Fun();
  EXPECT_TRUE(DetectorOn());
  EXPECT_GE(CountLevel(engine::LogLevel::Error), 1);
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const engine::LogEntry& e) {
    return e.text.find("Paused_Fun") != std::string::npos && e.text.find("child index 2") != std::string::npos;
  }));
  standIn->pauseBtn = nullptr;
  standIn->PanelOff();
  Frames(15);  // resume without a pause button: reported, no crash
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
