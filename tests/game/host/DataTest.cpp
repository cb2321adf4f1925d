// The rewarded-video dispatcher: the shared reward callback and the time-out mark.

#include "../host/HostFixture.h"

#include "game/play/GamePlayTimmer.h"

// Follows a reported reward to one of two places: the shared callback, which adds 300 to "coins",
// or the hook of GamePlayTimmer, which takes it while Data::isTimeOut is set and pays nothing. A
// test requests a video and then either lets the bridge's test mode complete it at once, or calls
// UseHost and delivers the success itself with SendRewardSuccess. The mark and the coin store are
// static and outlast a test, so the base fixture resets both before the timer is created.
class DataTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    timer = scene().CreateObject("Timer")->AddComponent<GamePlayTimmer>();
  }
  GamePlayTimmer* timer = nullptr;
};

TEST_F(DataTest, AWatchedVideoPays300AndLogsTheTotal) {
  log.clear();
  Data::RewardedAdWatched();
  EXPECT_EQ(Coins(), 300);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"openVideo", "Reward Received", "Total Coins : 300"}));
}

TEST_F(DataTest, EveryRequestLeavesTheSameCallback) {
  EXPECT_EQ(&Data::SharedRewardCallback(), &Data::SharedRewardCallback());
  UseHost();
  Data::RewardedAdWatched();
  Data::RewardedAdWatched();
  SendRewardSuccess();
  EXPECT_EQ(Coins(), 300);  // the second request replaced the first
  SendRewardSuccess();
  EXPECT_EQ(Coins(), 600);  // the pending callback fires again on a further success
}

TEST_F(DataTest, AGameOverVideoGoesToTheTimersHookAndPaysNothing) {
  ASSERT_EQ(GamePlayTimmer::_instance.Get(), timer);
  log.clear();
  timer->CallVideoAd();  // test mode: watched at once
  EXPECT_EQ(Messages(), (std::vector<std::string>{"激励4", "openVideo", "Reward Received"}));
  EXPECT_FALSE(Data::isTimeOut);
  EXPECT_EQ(Coins(), 0);
  Data::RewardedAdWatched();
  EXPECT_EQ(Coins(), 300);
}

// The mark belongs to no particular request: the next success uses it up, whoever asked. So the
// first success here pays 0 and clears it, and the second pays 300.
TEST_F(DataTest, AnUnwatchedGameOverVideoLeavesTheMarkForTheNextWatchedOne) {
  UseHost();
  timer->CallVideoAd();
  EXPECT_TRUE(Data::isTimeOut);  // the host never reports this one
  Data::RewardedAdWatched();     // another button, later
  SendRewardSuccess();
  EXPECT_EQ(Coins(), 0);  // went to the timer's hook
  EXPECT_FALSE(Data::isTimeOut);
  Data::RewardedAdWatched();
  SendRewardSuccess();
  EXPECT_EQ(Coins(), 300);
}

TEST_F(DataTest, TheMarkIsClearedEvenWhenNoTimerIsLeft) {
  timer->CallVideoAd();
  engine::Destroy(&timer->gameObject());
  Frames(1);
  UseHost();
  // Set by hand, since the timer that would set it has been destroyed.
  Data::isTimeOut = true;
  Data::RewardedAdWatched();
  SendRewardSuccess();
  EXPECT_FALSE(Data::isTimeOut);
  EXPECT_EQ(Coins(), 0);
}

TEST_F(DataTest, CoinsAdditionAddsToTheStoredTotal) {
  engine::PlayerPrefs::SetInt("coins", 40);
  log.clear();
  Data::CoinsAddition(25);
  EXPECT_EQ(Coins(), 65);
  EXPECT_EQ(Messages(), std::vector<std::string>{"25 : Coins Added. Total Coins : 65"});
}

TEST_F(DataTest, ARewardWithoutABridgeIsASetUpFaultNotACrash) {
  engine::Destroy(bridgeObject);
  Frames(1);
  Data::RewardedAdWatched();
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 1);
}
