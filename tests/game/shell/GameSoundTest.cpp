// The click sound as an operation, the coin sound of every payment and the music loop.

#include "ShellFixture.h"

#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "game/data/Coins.h"
#include "game/data/PrefKeys.h"
#include "game/diagnostics/StaticScript.h"
#include "game/shell/GameSounds.h"

namespace {

// Silence is enough, because the tests look only at the playing state and the time. The length
// matters: the clip must still be running after the few frames a test steps, or "stopped" and
// "ended" would look alike.
std::shared_ptr<engine::AudioClip> Clip(const char* name) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->samples.assign(44100, 0);  // one second
  return clip;
}

class GameSoundTest : public ShellTest {};

TEST_F(GameSoundTest, PlaySoundIsAnOperationOfTheReporterAndStartsTheClickAgain) {
  engine::GameObject* object = scene().CreateObject("StaticScript");
  auto* click = object->AddComponent<engine::AudioSource>();
  click->clip = Clip("click");
  object->AddComponent<StaticScript>()->adSrc = click;
  Frames(1);
  EXPECT_EQ(object->SendMessage("playSound"), 1);
  EXPECT_TRUE(click->isPlaying());
  Frames(10);
  // Ten frames in, the clip has moved on, so a restart shows as a smaller time. A second click
  // that was ignored would leave the time equal and fail the check.
  const float later = click->time();
  EXPECT_GT(later, 0.0f);
  StaticScript::PlayClick();  // a second click plays it from the start
  EXPECT_LT(click->time(), later);
}

TEST_F(GameSoundTest, EveryPaymentPlaysTheCoinSoundAndSpendingDoesNot) {
  engine::GameObject* object = scene().CreateObject("Game Sounds");
  auto* music = object->AddComponent<engine::AudioSource>();
  music->clip = Clip("music");
  auto* coin = object->AddComponent<engine::AudioSource>();
  coin->clip = Clip("coin");
  auto* sounds = object->AddComponent<GameSounds>();
  sounds->music = music;
  sounds->coin = coin;
  Frames(1);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(object->survivesSceneLoad());

  // Spending comes first, while the coin source is still silent. After a payment, its one-second
  // clip would still be playing and would hide the difference.
  AddCoins(-10);
  EXPECT_FALSE(coin->isPlaying());
  AddCoins(5);
  EXPECT_TRUE(coin->isPlaying());

  // "music" 0 silences the loop; the key missing keeps it on.
  prefs::Set(prefs::kMusic, 0);
  Frames(1);
  EXPECT_TRUE(music->mute);
  engine::PlayerPrefs::DeleteAll();
  Frames(1);
  EXPECT_FALSE(music->mute);

  // Gone with its object: payments play nothing and do not fail.
  engine::Destroy(object);
  // Runs the destruction through before the payment is made.
  Frames(1);
  EXPECT_EQ(AddCoins(5), 5);
}

TEST_F(GameSoundTest, MusicMadeAfterTheStartPlaysOnceItIsThere) {
  engine::GameObject* object = scene().CreateObject("Game Sounds");
  auto* music = object->AddComponent<engine::AudioSource>();
  auto* sounds = object->AddComponent<GameSounds>();
  sounds->music = music;
  sounds->musicClip = "late music";
  // The source has no clip and the name is not registered yet, so these frames must pass quietly
  // and leave the start still to come.
  Frames(3);
  EXPECT_FALSE(music->isPlaying());
  engine::Resources::RegisterClip("late music", Clip("late music"));
  Frames(1);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop);
  Frames(5);
  // A start repeated in every frame would keep putting the time back near zero.
  EXPECT_GT(music->time(), 0.05f) << "started once, not again every frame";
  // Registered clips outlive the scene, so the name is removed for later tests.
  engine::Resources::Reset();
}

}  // namespace
