// The coin earning while dragging, the countdown, the time-up step and the two video offers.
#include <fmt/format.h>

#include "game/data/Coins.h"
#include "game/play/GameManager.h"
#include "game/play/PlayFixture.h"

namespace {

using engine::LogLevel;

class CoinEarningTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    making->SetEnabled(false);  // the slime's dressing plays no part here
    timer->timeMaxInSeconds = 600;
    Move(at);
    Frames(1);
  }
  void PressHere() {
    Press(at);
    Frames(1);
  }
  void MoveOnce() {
    at.x += 3.0f;
    Move(at);
    Frames(1);
  }
  void ReleaseHere() {
    Release(at);
    Frames(1);
  }
  // The growth of one moving frame, in the same single-precision steps as the game.
  float Grown(float t) const { return t + t * 0.02f * coins->speed; }

  glm::vec2 at{200.0f, 300.0f};
};

TEST_F(CoinEarningTest, MovingDragGrowsTheValueAndEachCrossingPaysFiveAndStartsAgain) {
  PressHere();
  EXPECT_TRUE(coins->startCheck);
  EXPECT_FALSE(coins->changingPosition);
  EXPECT_EQ(coins->tempTime, 1.0f);

  // speed 5, threshold 2: the value grows by 1.1 a frame and crosses 2 in the 8th frame.
  float expected = 1.0f;
  int paidAfter = 0;
  for (int frame = 1; frame <= 20; ++frame) {
    MoveOnce();
    expected = Grown(expected);
    if (coins->totalTime <= expected) {
      expected = 1.0f;
      if (!paidAfter) paidAfter = frame;
    }
    ASSERT_EQ(coins->tempTime, expected) << "frame " << frame;
    ASSERT_TRUE(coins->changingPosition);
  }
  EXPECT_EQ(paidAfter, 8);
  EXPECT_EQ(Coins(), 10);  // frames 8 and 16
  EXPECT_TRUE(sound->isPlaying());  // a payment starts the earning sound
}

TEST_F(CoinEarningTest, HoldingStillKeepsTheValueAndReleasingResetsIt) {
  PressHere();
  for (int i = 0; i < 3; ++i) MoveOnce();
  const float held = coins->tempTime;
  EXPECT_GT(held, 1.3f);
  coins->IncreaseCoins();
  EXPECT_TRUE(sound->isPlaying());
  for (int i = 0; i < 30; ++i) Frames(1);  // pointer held, not moving
  EXPECT_EQ(coins->tempTime, held);
  EXPECT_FALSE(coins->changingPosition);
  EXPECT_FALSE(sound->isPlaying());  // stops in every resting frame
  MoveOnce();
  EXPECT_EQ(coins->tempTime, Grown(held));
  ReleaseHere();
  EXPECT_FALSE(coins->startCheck);
  EXPECT_EQ(coins->tempTime, 1.0f);
  EXPECT_EQ(Coins(), 5);
}

TEST_F(CoinEarningTest, ShortSeparateDragsBelowTheThresholdNeverPay) {
  for (int drag = 0; drag < 10; ++drag) {
    PressHere();
    for (int i = 0; i < 7; ++i) MoveOnce();
    ReleaseHere();
  }
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(coins->tempTime, 1.0f);
}

TEST_F(CoinEarningTest, TheEarningSoundFollowsTheFingersSpeedAndIsSilentAtRest) {
  // Settled volume after a steady drag of `step` pixels a frame (20 ms frames).
  auto dragAt = [&](float step) {
    for (int i = 0; i < 30; ++i) {
      at.x += step;
      Move(at);
      Frames(1);
    }
    EXPECT_TRUE(sound->isPlaying()) << step;
    return sound->volume;
  };
  // A press that already moves in its own frame starts the sound at once, before any payment.
  at.x += 3.0f;
  Press(at);
  Frames(1);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_EQ(Coins(), 0);
  const float slow = dragAt(2.0f);   // 100 px/s
  const float brisk = dragAt(12.0f);  // 600 px/s
  const float fast = dragAt(60.0f);   // 3000 px/s, past full speed
  EXPECT_LT(slow, brisk);
  EXPECT_LT(brisk, fast);
  EXPECT_GT(slow, 0.0f);
  EXPECT_FLOAT_EQ(fast, coins->fullVolume);
  // Resting stops the sound in every resting frame, as before; the speed dies away.
  for (int i = 0; i < 25; ++i) Frames(1);
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_LT(coins->dragSpeed(), 50.0f);
  // A release forgets the speed: the next press starts quietly, not where the last drag was.
  ReleaseHere();
  EXPECT_EQ(coins->dragSpeed(), 0.0f);
  PressHere();
  EXPECT_FLOAT_EQ(sound->volume, coins->fullVolume * coins->slowShare);
}

TEST_F(CoinEarningTest, MovingWithoutAPressEarnsNothing) {
  for (int i = 0; i < 30; ++i) MoveOnce();
  EXPECT_EQ(coins->tempTime, 1.0f);
  EXPECT_EQ(Coins(), 0);
}

class PlayTimerTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    making->SetEnabled(false);
    engine::GameObject* label = scene().CreateObject("Time");
    label->AddComponent<engine::RectTransform>();
    timeText = label->AddComponent<engine::Text>();
    timeText->text = "--";
    popup = scene().CreateObject("Game Over");
    popup->SetActive(false);
    ripple = bodies[1]->AddComponent<engine::Ripple>();
    timer->timmer = timeText;
    timer->gameOverPopup = popup;
    timer->_slime1 = input;
    timer->_slime2 = ripple;
  }

  engine::Text* timeText = nullptr;
  engine::GameObject* popup = nullptr;
  engine::Ripple* ripple = nullptr;
};

TEST_F(PlayTimerTest, CountdownShowsEverySecondFromNDownToZeroThenTheTimeIsUp) {
  struct Row {
    int seconds;
    const char* first;
  };
  const Row rows[] = {{65, "1 : 5"}, {60, "1 : 0"}, {0, "0 : 0"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.seconds);
    timer->timeMaxInSeconds = row.seconds;
    std::vector<std::string> shown;
    float upAt = -1.0f;
    for (int frame = 0; frame < (row.seconds + 3) * 55 && upAt < 0.0f; ++frame) {
      Frames(1);
      if (shown.empty() || shown.back() != timeText->text) shown.push_back(timeText->text);
      if (popup->activeSelf()) upAt = engine::Time::time();
    }
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(row.seconds + 1));
    EXPECT_EQ(shown.front(), row.first);
    for (int i = 0; i <= row.seconds; ++i)
      EXPECT_EQ(shown[i], fmt::format("{} : {}", (row.seconds - i) / 60, (row.seconds - i) % 60));
    EXPECT_TRUE(Logged(LogLevel::Message, fmt::format("time : {}", row.seconds)));
    // The time is up about a second after 0 : 0 was shown (waits of game time round up a frame).
    EXPECT_GE(upAt, row.seconds + 1.0f);
    EXPECT_LE(upAt, (row.seconds + 1.0f) * 1.03f + 0.05f);
    TearDown();
    SetUp();
  }
}

TEST_F(PlayTimerTest, NegativeTimeEndsAtOnceWithoutShowingATime) {
  timer->timeMaxInSeconds = -3;
  Frames(1);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(timeText->text, "--");
  EXPECT_TRUE(Logged(LogLevel::Message, "time : -3"));
}

// A countdown of 0 running out while the player drags.
class TimeUpTest : public PlayTimerTest {
 protected:
  void RunOutWhileDragging() {
    timer->timeMaxInSeconds = 0;
    glm::vec2 at{200, 300};
    Move(at);
    Frames(1);
    Press(at);
    Frames(1);
    ASSERT_FALSE(popup->activeSelf());
    // Dragging on up to the time-up frame: each payment starts the earning sound, and moving
    // keeps it playing, so only the time-up step can stop it.
    bool soundBeforeTimeUp = false;
    for (int frame = 0; frame < 100 && !timer->timeIsUp(); ++frame) {
      soundBeforeTimeUp = sound->isPlaying();
      at.x += 3.0f;
      Move(at);
      Frames(1);
    }
    ASSERT_TRUE(timer->timeIsUp());
    ASSERT_TRUE(soundBeforeTimeUp);
  }
};

TEST_F(TimeUpTest, ShowsThePopupAndReportsStateThree) {
  RunOutWhileDragging();
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_TRUE(Logged(LogLevel::Message, "changeState3"));
}

TEST_F(TimeUpTest, SwitchesEarningItsSoundTouchAndTheRippleOff) {
  RunOutWhileDragging();
  EXPECT_FALSE(coins->enabled());
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_FALSE(input->enabled());
  EXPECT_FALSE(ripple->enabled());
}

TEST_F(TimeUpTest, DraggingOnEarnsNothingMore) {
  RunOutWhileDragging();
  const int before = Coins();
  for (int i = 0; i < 200; ++i) {
    Move({200.0f + i, 300.0f});
    Frames(1);
  }
  EXPECT_EQ(Coins(), before);
}

TEST_F(PlayTimerTest, HeaderVideoPaysAHundredAndTheGameOverVideoPaysNothing) {
  auto* manager = scene().CreateObject("GameManager")->AddComponent<GameManager>();
  manager->VideoGetCoins();
  EXPECT_EQ(Coins(), 100);
  timer->CallVideoAd();
  EXPECT_TRUE(Logged(LogLevel::Message, "激励4"));
  EXPECT_EQ(Coins(), 100);
  EXPECT_FALSE(Data::isTimeOut);  // the watched video cleared the mark
  // The next video from any entry point pays the dispatcher's 300 again.
  Data::RewardedAdWatched();
  EXPECT_EQ(Coins(), 400);
}

TEST_F(PlayTimerTest, ASecondTimerLeavesTheRegistrationAndADestroyedOneIsReplaced) {
  EXPECT_EQ(GamePlayTimmer::_instance.Get(), timer);
  auto* second = scene().CreateObject("Second")->AddComponent<GamePlayTimmer>();
  EXPECT_EQ(GamePlayTimmer::_instance.Get(), timer);
  engine::Destroy(timerObject);
  Frames(1);
  EXPECT_FALSE(GamePlayTimmer::_instance);
  auto* third = scene().CreateObject("Third")->AddComponent<GamePlayTimmer>();
  EXPECT_EQ(GamePlayTimmer::_instance.Get(), third);
  // Every timer says so when it wakes, registered or not.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const engine::LogEntry& e) { return e.text == "Instance Ok"; }), 3);
  (void)second;
}

}  // namespace
