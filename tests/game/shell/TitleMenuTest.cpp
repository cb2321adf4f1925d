// The title menu: the back-key dialogs, the buttons switched off while one is open, the
// delayed start, the sound toggle as the title wakes and as it is clicked, and the start
// button's reports.

#include "ShellFixture.h"

#include "engine/audio/Audio.h"
#include "engine/ui/Ui.h"
#include "game/data/PrefKeys.h"
#include "game/shell/ClickedDetactorAds.h"
#include "game/shell/MainMenuBtn.h"
#include "game/shell/MainMenuButton.h"
#include "support/QueueInput.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

// Runs the title menu in small scenes that share one builder and differ only in name and build
// index. Loading a scene calls the builder, which refills the shared pointers below; the tests
// then press keys or call the menu and read dialogs, click handling, volume and preferences back.
// The pointers belong to the scene loaded last, so a test has to load one before using them, and
// preferences that the menu reads as it wakes must be set before that load.
struct TitleScene {
  MainMenuButton* menu = nullptr;
  GameObject* rate = nullptr;
  GameObject* exit = nullptr;
  GameObject* sound = nullptr;
  GameObject* uiButton = nullptr;
  GameObject* box2D = nullptr;
  GameObject* box3D = nullptr;
  GameObject* bare = nullptr;
};
TitleScene title;
// Three separate sprites compared by pointer: sceneSprite still in place means the menu has not
// touched the sound button.
std::shared_ptr<engine::Sprite> onSprite = std::make_shared<engine::Sprite>();
std::shared_ptr<engine::Sprite> offSprite = std::make_shared<engine::Sprite>();
std::shared_ptr<engine::Sprite> sceneSprite = std::make_shared<engine::Sprite>();

// The title's menu with its two dialogs, a sound button and one button of each kind of
// click handling (and one with none).
void BuildTitle(engine::Scene& scene) {
  // Drops the pointers into the previous scene before the new ones are filled in.
  title = {};
  GameObject* menuObject = scene.CreateObject("Title Menu");
  title.rate = scene.CreateObject("Rate");
  title.exit = scene.CreateObject("Exit");
  title.rate->SetActive(false);
  title.exit->SetActive(false);
  title.sound = scene.CreateObject("Sound");
  title.sound->AddComponent<engine::SpriteRenderer>()->sprite = sceneSprite;
  // Clickable() also reads a BoxCollider2D from this object. None is added here, so it has to come
  // with the detector.
  auto* detector = title.sound->AddComponent<ClickedDetactorAds>();
  detector->TragetObject = menuObject;
  // A marker no menu code is expected to write; finding it later shows that the message was left
  // alone.
  detector->SendMessageToTraget = "scene value";
  title.uiButton = scene.CreateObject("UI Button");
  title.uiButton->AddComponent<engine::Button>();
  title.box2D = scene.CreateObject("2D");
  title.box2D->AddComponent<engine::BoxCollider2D>();
  title.box3D = scene.CreateObject("3D");
  title.box3D->AddComponent<engine::BoxCollider>();
  title.bare = scene.CreateObject("Bare");
  auto* menu = menuObject->AddComponent<MainMenuButton>();
  menu->ExistPanel = title.exit;
  menu->RateUs = title.rate;
  menu->soundBtn = title.sound;
  menu->soundOn = onSprite;
  menu->soundOff = offSprite;
  menu->Buttons = {title.sound, title.uiButton, title.box2D, title.box3D, title.bare};
  title.menu = menu;
}

class TitleMenuTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Build indices follow this order: Splash 0, Title 1, Main 2, Elsewhere 3. Starting the game
    // from Title therefore has to reach index 2.
    for (const char* name : {"Splash", "Title", "Main", "Elsewhere"}) SceneManager::AddToBuildList(name, BuildTitle);
  }
  void Load(const char* name) {
    SceneManager::LoadSceneNow(name);
    Frames(1);
  }
  // Press and release fall in separate frames, so one call is one complete key press and the
  // dialogs have reacted to the release when it returns.
  void Back() {
    support::QueueKey(engine::InputEvent::Type::KeyDown, engine::Key::Escape);
    Frames(1);
    support::QueueKey(engine::InputEvent::Type::KeyUp, engine::Key::Escape);
    Frames(1);
  }
  // Which dialog is open: "rate", "exit" or "".
  static std::string Open() {
    // "both" equals no expected value, so two dialogs open at once fail the comparison.
    if (title.rate->activeSelf()) return title.exit->activeSelf() ? "both" : "rate";
    return title.exit->activeSelf() ? "exit" : "";
  }
  // All four kinds of click handling, on or off together.
  static std::string Clickable() {
    // Five flags from four objects: the sound button counts twice, for its detector and for its
    // collider.
    const bool on[] = {title.sound->GetComponent<ClickedDetactorAds>()->enabled(),
                       title.sound->GetComponent<engine::BoxCollider2D>()->enabled(),
                       title.uiButton->GetComponent<engine::Button>()->enabled(),
                       title.box2D->GetComponent<engine::BoxCollider2D>()->enabled(),
                       title.box3D->GetComponent<engine::BoxCollider>()->enabled()};
    int count = 0;
    for (bool b : on) count += b;
    // "mixed" matches no expectation either, so switching only some of the handlers fails the
    // test.
    return count == 5 ? "on" : count == 0 ? "off" : "mixed";
  }
};

TEST_F(TitleMenuTest, TheBackKeyOpensAndClosesTheDialogs) {
  struct Case {
    const char* name;
    int escbtn;
    int rateUs;
    const char* scene;
    std::vector<std::string> afterEachRelease;  // the dialog open after each release
  };
  // kRateUs picks the dialog: 0 gives "rate", 1 gives "exit". kEscBtn at 1 makes the next release
  // count as a close, so in the third row the first release shows nothing and the second opens
  // "rate". In Elsewhere the key opens nothing.
  const Case cases[] = {
      {"first run", 0, 0, "Title", {"rate", "", "rate", ""}},
      {"after going to the store", 0, 1, "Title", {"exit", "", "exit"}},
      {"escbtn left at 1 by the last run", 1, 0, "Title", {"", "rate", ""}},
      {"another scene", 0, 0, "Elsewhere", {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // The scenes are registered again after Fresh(), so each row starts from the same list
    // whatever the row before it did.
    for (const char* name : {"Splash", "Title", "Main", "Elsewhere"}) SceneManager::AddToBuildList(name, BuildTitle);
    prefs::Set(prefs::kSounds, 1);
    prefs::Set(prefs::kEscBtn, c.escbtn);
    prefs::Set(prefs::kRateUs, c.rateUs);
    Load(c.scene);
    for (std::size_t i = 0; i < c.afterEachRelease.size(); ++i) {
      Back();
      const std::string& expected = c.afterEachRelease[i];
      EXPECT_EQ(Open(), expected) << "after release " << i + 1;
      // The dialog, the menu's flag and the click handling must change together: an open dialog
      // means flag true and buttons off.
      EXPECT_EQ(title.menu->DialgouOpen, !expected.empty()) << "after release " << i + 1;
      EXPECT_EQ(Clickable(), expected.empty() ? "on" : "off") << "after release " << i + 1;
    }
  }
}

TEST_F(TitleMenuTest, EachDialogHidesTheOther) {
  Load("Title");
  title.menu->ExitPanelShow();
  // Called with the exit dialog still open; showing one has to hide the other without
  // HideAllPanel() in between.
  title.menu->RateUsShow();
  EXPECT_EQ(Open(), "rate");
  title.menu->ExitPanelShow();
  EXPECT_EQ(Open(), "exit");
  title.menu->HideAllPanel();
  EXPECT_EQ(Open(), "");
  title.menu->GoingToStore();
  // This is the value that makes the back key offer the exit dialog instead of the rating one.
  EXPECT_EQ(prefs::Get(prefs::kRateUs), 1);
}

TEST_F(TitleMenuTest, ElsewhereTheBackKeyStillClosesAnOpenDialog) {
  Load("Elsewhere");
  // Opened by a direct call, because in this scene the back key would not open it.
  title.menu->RateUsShow();
  Back();
  EXPECT_EQ(Open(), "");
  EXPECT_EQ(prefs::Get(prefs::kEscBtn), 0);
  EXPECT_EQ(Clickable(), "on");
  EXPECT_TRUE(title.bare->activeSelf());  // an object with no click handling is skipped
}

TEST_F(TitleMenuTest, PlayMakesTheButtonsUnclickableAtOnceAndLoadsTheNextIndexASecondLater) {
  Load("Title");
  title.menu->playgame();
  // Checked before any frame runs, so a second tap cannot land during the delay.
  EXPECT_EQ(Clickable(), "off");
  Frames(48);  // 0.96 s
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Title");
  // At 0.02 s a frame, these two bring the total to 50 frames, or 1 s, when the load is due.
  Frames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
}

TEST_F(TitleMenuTest, TheSoundToggleFollowsSoundsWhenTheTitleWakes) {
  struct Case {
    const char* name;
    std::optional<int> sounds;
    float volumeBefore;
    float volume;
    std::shared_ptr<engine::Sprite> sprite;
    const char* message;
  };
  // In the first three rows the volume starts opposite to the expected one, so only the waking
  // menu can have set it. A missing key counts as off. With 7 the volume, sprite and message all
  // stay as they were.
  const Case cases[] = {
      {"no key", std::nullopt, 1.0f, 0.0f, offSprite, "Enable_Sound"},
      {"off", 0, 1.0f, 0.0f, offSprite, "Enable_Sound"},
      {"on", 1, 0.0f, 1.0f, onSprite, "Disable_Sound"},
      {"a foreign value", 7, 0.0f, 0.0f, sceneSprite, "scene value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (const char* name : {"Splash", "Title"}) SceneManager::AddToBuildList(name, BuildTitle);
    // Without a value the key stays absent, which is a different case from a stored 0.
    if (c.sounds) prefs::Set(prefs::kSounds, *c.sounds);
    engine::AudioListener::SetVolume(c.volumeBefore);
    Load("Title");
    EXPECT_EQ(engine::AudioListener::volume(), c.volume);
    EXPECT_EQ(title.sound->GetComponent<engine::SpriteRenderer>()->sprite, c.sprite);
    EXPECT_EQ(title.sound->GetComponent<ClickedDetactorAds>()->SendMessageToTraget, c.message);
  }
}

TEST_F(TitleMenuTest, TwoClicksOnTheSoundButtonTurnItOffAndOnAgain) {
  prefs::Set(prefs::kSounds, 1);
  Load("Title");
  auto* detector = title.sound->GetComponent<ClickedDetactorAds>();
  struct Step {
    float volume;
    int sounds;
    const char* message;
    std::shared_ptr<engine::Sprite> sprite;
  };
  // The message names what the next click does. Loading with sounds at 1 leaves "Disable_Sound",
  // so the first step mutes and stores "Enable_Sound", which the second step then sends.
  for (const Step& step : {Step{0.0f, 0, "Enable_Sound", offSprite}, Step{1.0f, 1, "Disable_Sound", onSprite}}) {
    // What the detector does on a tap: send its message to the title menu.
    detector->TragetObject->SendMessage(detector->SendMessageToTraget);
    EXPECT_EQ(engine::AudioListener::volume(), step.volume);
    EXPECT_EQ(prefs::Get(prefs::kSounds), step.sounds);
    EXPECT_EQ(detector->SendMessageToTraget, step.message);
    EXPECT_EQ(title.sound->GetComponent<engine::SpriteRenderer>()->sprite, step.sprite);
  }
}

TEST_F(TitleMenuTest, TheStartButtonReportsTheTitleAndThenTheMainScene) {
  RecordingHost* host = UseHost();
  Frames(1);  // the bridge's object now survives scene loads
  SceneManager::AddToBuildList("mainScene", BuildTitle);
  Load("Title");
  auto* start = scene().CreateObject("Play")->AddComponent<MainMenuBtn>();
  Frames(1);
  // State 1 is reported once by the button's own start-up, before any click.
  EXPECT_EQ(host->states, std::vector<int>{1});
  bool loadPendingAtReport = false;
  const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) {
    // Whether a load is pending can only be seen at the moment of the report, so it is sampled
    // inside the log callback.
    if (e.text == "changeState5") loadPendingAtReport = SceneManager::HasPendingLoad();
  });
  start->StartBtn();
  // The callback holds a reference to a local variable, so it must be removed before the test
  // returns.
  engine::Log::Unsubscribe(id);
  EXPECT_EQ(host->states, (std::vector<int>{1, 5}));
  EXPECT_TRUE(loadPendingAtReport) << "the main scene is asked for first, then state 5 is reported";
  // The load asked for by the click takes effect during this frame.
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "mainScene");
}

}  // namespace
