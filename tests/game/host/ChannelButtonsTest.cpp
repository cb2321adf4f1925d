// Channel buttons, the age badge and the health notice, by channel.

#include "HostFixture.h"

#include <map>

#include "game/host/ButtonMgr.h"
#include "game/host/DevelopmentHost.h"
#include "game/host/Health.h"

namespace {
// The order gives each digit of the expected strings its meaning, so a role added or moved here
// changes every row of the channel test.
constexpr BTN kRoles[] = {BTN::REWARD, BTN::MOREGAME, BTN::YINSI, BTN::KEFU, BTN::EXIT, BTN::AGE, BTN::LANG};
}

// Builds buttons in the shape used here, a picture and a text as children, and lets them start.
// What a button shows is read after that one frame, so the host's answers have to be set before a
// helper is called.
class ChannelButtonsTest : public HostTest {
 protected:
  // One button of each role, started; returns which are shown, in role order.
  std::string ShownRoles() {
    std::vector<engine::GameObject*> buttons;
    for (BTN role : kRoles) {
      engine::GameObject* object = scene().CreateObject("Button" + std::to_string(static_cast<int>(role)));
      // The children exist before the component starts, since the age badge switches between them.
      object->CreateChild("img")->AddComponent<engine::Image>();
      object->CreateChild("Text")->AddComponent<engine::Text>()->text = "18+";
      // This is the component's role and not the name of its object.
      object->AddComponent<ButtonMgr>()->name = role;
      buttons.push_back(object);
    }
    Frames(1);
    std::string shown;
    for (engine::GameObject* b : buttons) shown += b->activeSelf() ? '1' : '0';
    return shown;
  }
  engine::GameObject* AgeBadge() {
    engine::GameObject* object = scene().CreateObject("Age");
    object->CreateChild("img")->AddComponent<engine::Image>();
    object->CreateChild("Text")->AddComponent<engine::Text>();
    object->AddComponent<ButtonMgr>()->name = BTN::AGE;
    Frames(1);
    return object;
  }
};

TEST_F(ChannelButtonsTest, EachChannelShowsItsRoles) {
  struct Case {
    const char* channel;  // nullptr: test mode
    bool reward;
    const char* shown;  // REWARD MOREGAME YINSI KEFU EXIT AGE LANG
  };
  // In "1011110" for vivo the reward, YINSI, KEFU, EXIT and AGE buttons are shown, while MOREGAME
  // and LANG are hidden. Turning videos off changes only the first digit, as the second vivo row
  // shows.
  const Case cases[] = {
      {nullptr, true, "0000100"},     // test mode: channel "none", no videos
      {"none", true, "1000100"},      {"overseas", true, "1000100"}, {"oppo", true, "1111100"},
      {"vivo", true, "1011110"},      {"hw", true, "1010101"},       {"hwedu", true, "1011100"},
      {"xiaomi", true, "1010100"},    {"vivo", false, "0011110"},    {"oppo", false, "0111100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel ? c.channel : "test mode");
    // Each row starts anew, so the buttons and the host of the row before have no say.
    Fresh();
    // Without a channel no recording host is installed, which leaves the bridge in test mode.
    if (c.channel) {
      RecordingHost* host = UseHost();
      host->channel = c.channel;
      host->reward = c.reward;
    }
    EXPECT_EQ(ShownRoles(), c.shown);
  }
}

TEST_F(ChannelButtonsTest, OffTheHostWithTestModeOffTheDefaultsDecide) {
  UseHost(false);  // "xiaomi", videos offered
  // The same digits as the xiaomi row with videos above.
  EXPECT_EQ(ShownRoles(), "1010100");
}

TEST_F(ChannelButtonsTest, TheAgeBadgeShowsThePictureUnder18AndTheTextFrom18) {
  struct Case {
    int age;
    bool picture;
  };
  RecordingHost* host = UseHost();
  // 17 and 18 sit on either side of the limit; 18 itself already takes the text.
  for (const Case& c : {Case{12, true}, Case{17, true}, Case{18, false}, Case{40, false}}) {
    SCOPED_TRACE(c.age);
    host->age = c.age;
    // A new badge for each age, because the choice between picture and text is made when the
    // component starts.
    engine::GameObject* badge = AgeBadge();
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(badge->Find("img")->activeSelf(), c.picture);
    EXPECT_EQ(badge->Find("Text")->activeSelf(), !c.picture);
  }
}

TEST_F(ChannelButtonsTest, TheAgeBadgePictureIsTheOneOfItsRating) {
  auto picture = std::make_shared<engine::Sprite>();
  engine::Resources::RegisterSprite("My/Textrues/17", picture);
  // A second picture is registered so that the badge has to choose by age and cannot pass by
  // taking the only one there is.
  engine::Resources::RegisterSprite("My/Textrues/12", std::make_shared<engine::Sprite>());
  UseHost()->age = 17;
  EXPECT_EQ(AgeBadge()->Find("img")->GetComponent<engine::Image>()->overrideSprite, picture);
}

TEST_F(ChannelButtonsTest, AnAgeWithoutAPictureShowsAnEmptyPicture) {
  // A picture for another age exists, so an empty result shows that the badge does not fall back
  // to it.
  engine::Resources::RegisterSprite("My/Textrues/17", std::make_shared<engine::Sprite>());
  UseHost()->age = 3;
  engine::GameObject* badge = AgeBadge();
  // At 3 the age is still under 18, so the picture child stays in use although it has no sprite to
  // show.
  EXPECT_TRUE(badge->Find("img")->activeSelf());
  EXPECT_EQ(badge->Find("img")->GetComponent<engine::Image>()->overrideSprite, nullptr);
}

TEST_F(ChannelButtonsTest, TheRewardButtonPaysAtOnceInHweduAndThroughAVideoElsewhere) {
  auto* button = scene().CreateObject("Reward")->AddComponent<ButtonMgr>();
  button->name = BTN::REWARD;
  button->clickReward();  // test mode: the video pays inside the press
  EXPECT_EQ(Coins(), 300);

  RecordingHost* host = UseHost();
  host->channel = "hwedu";
  log.clear();
  button->clickReward();
  // The 300 of the test-mode press plus 300 paid at once, with no answer from the host needed.
  EXPECT_EQ(Coins(), 600);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"getChannel：xiaomi", "Total Coins : 600"}));
  // Shows that the payment was made without asking the host for a video.
  EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "openVideo"), 0);

  host->channel = "vivo";
  button->clickReward();
  // On this channel the press only opens the video. The coins follow with the host's success
  // message, which brings 600 to 900.
  EXPECT_EQ(Coins(), 600);  // waits for the host
  EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "openVideo"), 1);
  SendRewardSuccess();
  EXPECT_EQ(Coins(), 900);
}

TEST_F(ChannelButtonsTest, TheHostButtonsForwardToTheBridge) {
  RecordingHost* host = UseHost();
  auto* button = scene().CreateObject("Any")->AddComponent<ButtonMgr>();
  button->clickYS();
  button->more();
  button->exit();
  // The full list is compared, so each press must reach the host exactly once and in this order.
  EXPECT_EQ(host->calls, (std::vector<std::string>{"clickYS", "moreGame", "exit"}));
}

// Adds the three scenes the notice moves between. StartNotice plays the part of the scene
// "health": it links the component to a hidden notice and runs the frame in which the component
// decides whether to show it or go on to the main menu.
class HealthTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    AddScenes();
  }
  void AddScenes() {
    // The list is emptied first because the channel test calls this again for each row, which
    // would otherwise add every scene twice.
    engine::SceneManager::ClearBuildList();
    engine::SceneManager::AddToBuildList("Splash", [](engine::Scene&) {});
    engine::SceneManager::AddToBuildList("health", [](engine::Scene&) {});
    engine::SceneManager::AddToBuildList("MainMenu", [](engine::Scene&) {});
  }
  void TearDown() override {
    engine::SceneManager::ClearBuildList();
    HostTest::TearDown();
  }
  // The component of the scene "health", with its notice.
  Health* StartNotice() {
    notice = scene().CreateObject("Notice");
    // Hidden at first, so a visible notice can only be the component's doing.
    notice->SetActive(false);
    auto* health = scene().CreateObject("Health")->AddComponent<Health>();
    // Linked before the frame in which the component starts and needs it.
    health->health = notice;
    Frames(1);
    return health;
  }
  std::string Active() const { return engine::SceneManager::GetActiveScene().name(); }
  // A reference that turns false once the object is destroyed. The skipped rows rely on this, as
  // their notice goes away with its scene.
  engine::Ref<engine::GameObject> notice;
};

TEST_F(HealthTest, ByChannelTheNoticeShowsForThreeSecondsOrIsSkipped) {
  struct Case {
    const char* channel;  // nullptr: test mode
    bool shown;
    const char* lang;
  };
  const Case cases[] = {
      {nullptr, false, "zh"}, {"overseas", false, "en"}, {"hwedu", false, "zh"},
      {"vivo", true, "zh"},   {"xiaomi", true, "zh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel ? c.channel : "test mode");
    Fresh();
    AddScenes();
    engine::PlayerPrefs::SetString("lang", "en");  // an earlier run's choice does not count
    if (c.channel) UseHost()->channel = c.channel;
    StartNotice();
    EXPECT_EQ(engine::PlayerPrefs::GetString("lang"), c.lang);
    EXPECT_EQ(bridge->Language, c.lang);
    // The notice and the language each ask the bridge for the channel, each with its line.
    const std::vector<std::string> lines = Messages();
    // Counts by the start of the line, so the channel named after it does not matter.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("getChannel：", 0) == 0; }),
              2);
    if (!c.shown) {
      EXPECT_FALSE(notice);  // hidden, then gone with its scene
      EXPECT_EQ(Active(), "MainMenu");
      continue;
    }
    EXPECT_TRUE(notice->activeSelf());
    // At 20 ms a frame, 140 frames stop short of the three seconds. The 12 that follow make 152
    // frames or 3.04 s, just past them.
    Frames(140);  // 2.8 s
    EXPECT_NE(Active(), "MainMenu");
    Frames(12);
    EXPECT_EQ(Active(), "MainMenu");
  }
}

TEST_F(HealthTest, TheFirstSceneOfARunLeadsToTheNotice) {
  // Makes "Splash" the active scene, so that the first Initialize has somewhere to lead away from.
  engine::SceneManager::LoadSceneNow("Splash");
  Health::Initialize();
  Frames(1);
  EXPECT_EQ(Active(), "health");
  Health::Initialize();  // already there: stays
  Frames(1);
  EXPECT_EQ(Active(), "health");
}
