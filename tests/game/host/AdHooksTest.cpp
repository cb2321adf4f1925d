// The ad event hook and listener, the video buttons and the development ad kit.

#include "HostFixture.h"

#include "engine/script/Script.h"
#include "game/host/AdMarinaAdEventListener.h"
#include "game/host/BannerStatus.h"
#include "game/host/DevelopmentAdKit.h"
#include "game/host/Marina.h"
#include "game/host/ReelioScript.h"
#include "game/host/ShowAds.h"
#include "game/host/WatchVideo.h"
#include "game/host/WatchVideoCaller.h"
#include "game/host/videoBtnMgr.h"

// Puts a Marina hook on the object to which the development kit addresses its events. Send calls
// the hook directly, within the frame, while the kit's tests go through the object's name. The
// effects are then read from shared state: the log, the coins, the stored preferences and the
// sound. Tests that loop over cases must therefore reset or add up that state themselves.
class AdHooksTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    hooks = scene().CreateObject(kAdEventObject);
    marina = hooks->AddComponent<Marina>();
  }
  void Send(const std::string& text) { marina->onAdMarinaEventReceived(text); }
  // Looks for an entry of level Error that names the operation anywhere in its text; entries of
  // other levels do not count.
  bool ReportedAs(const std::string& operation) const {
    for (const auto& e : log)
      if (e.level == engine::LogLevel::Error && e.text.find(operation) != std::string::npos) return true;
    return false;
  }

  engine::GameObject* hooks = nullptr;
  Marina* marina = nullptr;
};

TEST_F(AdHooksTest, ARewardInsideALongerTextAsksForAVideoThatPaysInTestMode) {
  Send("kit says REWARDAPPROVEDINFO|50|gems");
  EXPECT_TRUE(Logged("激励1"));
  EXPECT_TRUE(Logged("openVideo"));
  // The 50 in the text is not what is paid: the event only asks for a video, and in test mode that
  // video pays its 300 before the call returns.
  EXPECT_EQ(Coins(), 300);
  EXPECT_EQ(engine::PlayerPrefs::GetString("a"), "rewarded ad is called");
}

TEST_F(AdHooksTest, AMalformedRewardTextIsReportedAndAsksForNothing) {
  // Covers both ways a reward text can fail, an unreadable amount and a missing field. Neither
  // exception may leave the hook.
  for (const char* text : {"REWARDAPPROVEDINFO|lots|gems", "REWARDAPPROVEDINFO|50", "REWARDAPPROVEDINFO"}) {
    SCOPED_TRACE(text);
    // Without this, the report of the previous text would satisfy the check for the next one.
    log.clear();
    Send(text);
    EXPECT_TRUE(ReportedAs("onAdMarinaEventReceived"));
    EXPECT_FALSE(Logged("激励1"));
    EXPECT_FALSE(Logged("openVideo"));
    EXPECT_EQ(Coins(), 0);
  }
}

TEST_F(AdHooksTest, AnAdvertMutesAndItsEndRestoresOnlyWhenSoundIsOn) {
  struct Case {
    const char* begin;
    const char* end;
    int sounds;  // -1: key absent
    float volumeAfter;
  };
  // An absent "sounds" key counts as off, so the sound stays muted after the advert. In the last
  // row LOADEDINTER is not an end event, and the volume stays at 0 although sound is on.
  const Case cases[] = {
      {"VIDEOBEGAN", "VIDEOSTOPPED", 0, 0.0f},
      {"VIDEOBEGAN", "VIDEOSTOPPED", 1, 1.0f},
      {"DISPLAYEDINTER", "HIDDENINTER", 1, 1.0f},
      {"DISPLAYEDINTER", "HIDDENINTER", -1, 0.0f},
      {"VIDEOBEGAN", "LOADEDINTER", 1, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.begin) + " " + c.end + " sounds " + std::to_string(c.sounds));
    // Needed for the row with -1, where the key must really be missing and not left over from the
    // row before.
    engine::PlayerPrefs::DeleteAll();
    engine::AudioListener::SetVolume(1.0f);
    if (c.sounds >= 0) engine::PlayerPrefs::SetInt("sounds", c.sounds);
    Send(c.begin);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    Send(c.end);
    EXPECT_EQ(engine::AudioListener::volume(), c.volumeAfter);
  }
  // A name inside a longer text is no event.
  engine::AudioListener::SetVolume(1.0f);
  // One extra character makes it an unknown event, so the volume set just before must stay.
  Send("VIDEOBEGAN!");
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(AdHooksTest, TheListenerPausesAndResumesAndGrantsNothing) {
  // Takes the same texts as Marina but acts on the listener's pause state where Marina sets the
  // volume. It also stores each text it is given here under "a".
  auto* listener = hooks->AddComponent<AdMarinaAdEventListener>();
  listener->onAdMarinaEventReceived("REWARDAPPROVEDINFO|50|gems");
  EXPECT_FALSE(Logged("openVideo"));
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetString("a"), "REWARDAPPROVEDINFO|50|gems");

  // With sound off, the end of the advert must not lift the pause.
  engine::PlayerPrefs::SetInt("sounds", 0);
  listener->onAdMarinaEventReceived("VIDEOBEGAN");
  EXPECT_TRUE(engine::AudioListener::pause());
  listener->onAdMarinaEventReceived("VIDEOSTOPPED");
  EXPECT_TRUE(engine::AudioListener::pause());
  engine::PlayerPrefs::SetInt("sounds", 1);
  // The pause began with a video and is lifted by the end of an interstitial: the listener does
  // not pair the two kinds.
  listener->onAdMarinaEventReceived("HIDDENINTER");
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(engine::PlayerPrefs::GetString("a"), "HIDDENINTER");

  // Not guarded: the failure leaves the operation for the loop (and the reporter) to catch.
  EXPECT_THROW(listener->onAdMarinaEventReceived("REWARDAPPROVEDINFO|x|gems"), std::invalid_argument);
}

TEST_F(AdHooksTest, TheDevelopmentKitDeliversToTheNamedObjectAtTheNextFrame) {
  engine::PlayerPrefs::SetInt("sounds", 1);
  DevelopmentAdKit::SendEvent(kAdEventObject, "VIDEOBEGAN");
  // SendEvent has only queued the text, so the volume is still untouched until the next frame.
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  Frames(1);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  // DeliverNow acts inside the call and returns 1 when the object's hook took the text; an unknown
  // object gives 0 and one warning.
  EXPECT_EQ(DevelopmentAdKit::DeliverNow(kAdEventObject, "VIDEOSTOPPED"), 1);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_EQ(DevelopmentAdKit::DeliverNow("NoSuchObject", "VIDEOSTOPPED"), 0);
  EXPECT_EQ(CountLevel(engine::LogLevel::Warning), 1);
}

TEST_F(AdHooksTest, ScriptMarksSendAdEvents) {
  // The script's "adevent" mark means nothing until this has run, so it comes before the script
  // starts.
  ASSERT_TRUE(DevelopmentAdKit::InstallScriptMarks());
  std::string error;
  // The words after the mark's name are the target object and the event text.
  auto script = engine::InputScript::Parse("mark adevent AdMarina REWARDAPPROVEDINFO|5|gems\n", "s", &error);
  ASSERT_TRUE(script) << error;
  engine::RunScript(std::make_shared<engine::InputScript>(*script), false);
  Frames(2);
  EXPECT_EQ(Coins(), 300);
}

TEST_F(AdHooksTest, EveryVideoButtonPaysInsideThePressInTestMode) {
  auto* watch = hooks->AddComponent<WatchVideo>();
  auto* caller = hooks->AddComponent<WatchVideoCaller>();
  auto* ads = hooks->AddComponent<ShowAds>();
  struct Entry {
    const char* line;
    std::function<void()> press;
  };
  // The lines are compared exactly, including the blank that only the first of them has before its
  // number.
  const Entry entries[] = {
      {"激励 2", [&] { watch->ShowRewardedAd(); }},
      {"激励3", [&] { caller->RewardedVideoAdCaller(); }},
      {"激励6", [&] { ads->ShowRewardedAd(); }},
  };
  int expected = 0;
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.line);
    log.clear();
    e.press();
    // The coins are not reset between entries, so the total runs 300, 600, 900, and the last log
    // line changes with it.
    expected += 300;
    EXPECT_EQ(Coins(), expected);
    // The whole log is compared, which fixes the order: the button's own line, the request for the
    // video, then the payment.
    EXPECT_EQ(Messages(), (std::vector<std::string>{e.line, "openVideo", "Reward Received",
                                                    "Total Coins : " + std::to_string(expected)}));
  }
}

TEST_F(AdHooksTest, AVideoButtonsCaptionIsBlankedAndTheBannersPlaceLogsEachTimeItIsShown) {
  engine::GameObject* button = scene().CreateObject("Video Button");
  engine::GameObject* caption = button->CreateChild("Caption");
  caption->AddComponent<engine::RectTransform>();
  auto* label = caption->AddComponent<engine::Text>();
  label->text = "Watch";
  button->AddComponent<videoBtnMgr>();
  engine::GameObject* banner = scene().CreateObject("Banner");
  // Made inactive before the component is added, so that adding it does not already count as being
  // shown.
  banner->SetActive(false);
  banner->AddComponent<BannerStatus>();
  log.clear();
  Frames(1);
  // The caption becomes a single blank, not empty text.
  EXPECT_EQ(label->text, " ");
  banner->SetActive(true);
  banner->SetActive(false);
  banner->SetActive(true);
  // Two activations give two lines; hiding the banner in between adds none.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Called *******************", "Called *******************"}));
}

TEST_F(AdHooksTest, ReelioPlaysOnlyAReadyPlacementAndPausesTheGame) {
  auto* ads = hooks->AddComponent<ShowAds>();
  engine::GameObject* simple = scene().CreateObject("Simple");
  engine::GameObject* rewarded = scene().CreateObject("Rewarded");
  ads->simple = simple;
  ads->rewarded = rewarded;
  ads->ShowReelio();  // kit never started
  EXPECT_FALSE(simple->activeSelf());
  EXPECT_FALSE(rewarded->activeSelf());
  EXPECT_EQ(VideoAdKit::playedCount(), 0);
  EXPECT_FALSE(engine::AudioListener::pause());
  ads->EnableSimple();
  EXPECT_TRUE(simple->activeSelf());

  VideoAdKit::Initialize("app-key", {"placement-1"});
  // The placement is static, shared by every caller, and so has to be set before each press and
  // emptied at the end of the test for those that follow.
  ReelioScript::reelioPlacementID = "other";
  ads->ReelioRewarded();
  EXPECT_EQ(VideoAdKit::playedCount(), 0);  // not a placement the kit was started with
  ReelioScript::reelioPlacementID = "placement-1";
  ads->ReelioRewarded();
  EXPECT_EQ(VideoAdKit::playedCount(), 1);
  // The pause comes only with a video that really plays; the attempt before the kit was started
  // left the sound running.
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_EQ(Coins(), 0);  // an advert of the video kit grants nothing
  ReelioScript::reelioPlacementID.clear();
}

TEST_F(AdHooksTest, TheAppWideHooksSurviveSceneLoadsOnceStarted) {
  engine::GameObject* dispatcher = scene().CreateObject("Dispatcher");
  dispatcher->AddComponent<Data>();
  engine::GameObject* reelio = scene().CreateObject("Reelio");
  reelio->AddComponent<ReelioScript>();
  engine::GameObject* plain = scene().CreateObject("Plain");
  // The contrast to the other three: its object is not kept, so the scene's end removes it.
  plain->AddComponent<AdMarinaAdEventListener>();  // lives and dies with its scene
  // The components are checked only after this frame, which lets them start.
  Frames(1);
  EXPECT_TRUE(hooks->survivesSceneLoad());  // Marina
  EXPECT_TRUE(dispatcher->survivesSceneLoad());
  EXPECT_TRUE(reelio->survivesSceneLoad());
  EXPECT_FALSE(plain->survivesSceneLoad());
  EXPECT_TRUE(VideoAdKit::initialized());
}
