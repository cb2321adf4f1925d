// Sources on the headless backend: they play in time, loop, pause with the listener.
#include "engine/audio/Audio.h"

#include "EngineFixture.h"

namespace {

class AudioTest : public EngineTest {
 protected:
  // Makes a silent clip of the given length: 0.1 s at 1000 samples a second is 100 zero samples.
  engine::AudioSource* Source(float seconds, bool loop) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->frequency = 1000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 1000), 0);
    auto* s = scene().CreateObject("speaker")->AddComponent<engine::AudioSource>();
    s->clip = clip;
    s->loop = loop;
    return s;
  }
};

TEST_F(AudioTest, AClipPlaysForItsLengthUnlessItLoops) {
  auto* once = Source(0.1f, false);
  auto* looped = Source(0.1f, true);
  once->Play();
  looped->Play();
  // A frame is 0.02 s here, so three frames reach 0.06 s of the 0.1 s clip, and three more reach
  // 0.12 s, past its end.
  Frames(3);
  EXPECT_TRUE(once->isPlaying());
  Frames(3);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looped->isPlaying());
  looped->Stop();
  EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioTest, PauseKeepsThePlaceAndTheListenerPausesEverything) {
  auto* s = Source(0.1f, false);
  s->Play();
  Frames(2);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // Ten frames would be 0.2 s, twice the clip, so a place still at 0.04 s shows that none of them
  // counted.
  Frames(10);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.04f, 1e-5f);
  engine::AudioListener::SetPause(true);
  Frames(10);
  // Unlike the source's own Pause, the listener's pause leaves isPlaying true.
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.04f, 1e-5f);
  engine::AudioListener::SetPause(false);
  engine::AudioListener::SetVolume(3.0f);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(AudioTest, HidingTheObjectStopsItsSource) {
  auto* s = Source(1.0f, true);
  s->Play();
  // The clip loops, so only the hiding can have stopped it.
  s->gameObject().SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
