// The development host: its answers, the stand-in video and its reward message.

#include "HostFixture.h"

#include "game/host/DevelopmentAdKit.h"
#include "game/host/DevelopmentHost.h"
#include "game/host/DevelopmentHostOverlay.h"
#include "game/host/Marina.h"

// Runs the bridge against the development host instead of the recording double. Only channel and
// age are changed from the defaults, so reward stays true, and test mode is off so that calls get
// through to the host.
class DevelopmentHostTest : public HostTest {
 protected:
  void SetUp() override {
    // The base comes first: it detaches any host and builds the bridge, so a host attached earlier
    // would be lost.
    HostTest::SetUp();
    HostFacts facts;
    facts.channel = "vivo";
    facts.age = 17;
    DevelopmentHost::AttachNew(facts);
    bridge->isTest = false;
    Frames(1);
  }
};

TEST_F(DevelopmentHostTest, AnswersWithItsFacts) {
  bridge->getChannel();
  EXPECT_EQ(bridge->getChannel(), "vivo");
  EXPECT_EQ(bridge->getAge(), 17);
  EXPECT_TRUE(bridge->getReward());
}

TEST_F(DevelopmentHostTest, AWatchedStandInSendsRewardSuccessToTheReceiver) {
  scene().CreateObject(kAdEventObject)->AddComponent<Marina>();
  engine::PlayerPrefs::SetInt("sounds", 1);
  Data::RewardedAdWatched();
  Frames(2);
  DevelopmentHostOverlay* overlay = DevelopmentHostOverlay::Current();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->mode(), "video");
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);  // the kit's VIDEOBEGAN muted the game
  Frames(100);                                          // 2 s
  EXPECT_EQ(Coins(), 0);
  // At 0.02 s a frame, 160 frames make 3.2 s, just past the default video length of 3 s. The check
  // at 2 s shows that nothing is paid early.
  Frames(60);
  EXPECT_EQ(overlay->mode(), "");
  EXPECT_EQ(Coins(), 300);
  EXPECT_TRUE(Logged("RewardSuccess"));
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(DevelopmentHostTest, ASkippedStandInPaysNothingAndLeavesTheCallbackPending) {
  Data::RewardedAdWatched();
  Frames(1);
  DevelopmentHostOverlay* overlay = DevelopmentHostOverlay::Current();
  ASSERT_NE(overlay, nullptr);
  overlay->Skip();
  // 200 frames are 4 s, longer than the whole video, so a skipped one that still finished in the
  // background would be noticed.
  Frames(200);
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(Logged("RewardSuccess"));
  SendRewardSuccess();  // a later success still pays the pending callback
  EXPECT_EQ(Coins(), 300);
}

TEST_F(DevelopmentHostTest, PrivacyMoreGamesTipsAndExitShowSomething) {
  bridge->clickYS();
  DevelopmentHostOverlay* overlay = DevelopmentHostOverlay::Current();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->mode(), "panel");
  // Closed first, so that the "panel" mode checked next can only come from moreGame.
  overlay->Close();
  bridge->moreGame();
  EXPECT_EQ(overlay->mode(), "panel");
  bridge->showTip("Saved!");
  Frames(1);
  EXPECT_EQ(engine::Toast::Current(), "Saved!");
  bridge->exit();
  EXPECT_EQ(overlay->mode(), "quit");
  EXPECT_FALSE(engine::Application::quitRequested());
  // The host shows its quit overlay first and asks the application to quit later, within these 1.6
  // s.
  Frames(80);
  EXPECT_TRUE(engine::Application::quitRequested());
}
