// The splash controller: the sound on, and build index 1 after `time` seconds, not before.

#include "ShellFixture.h"

#include "game/data/PrefKeys.h"
#include "game/shell/SceneSwitch.h"

namespace {

// Loads a scene that holds just the splash controller and counts frames until build index 1, here
// "Title", becomes the active scene.
class SplashTest : public ShellTest {};

TEST_F(SplashTest, TurnsTheSoundOnAndHandsOverToIndexOneAfterItsTime) {
  int built = 0;
  engine::SceneManager::AddToBuildList("Splash", [&built](engine::Scene& scene) {
    ++built;
    scene.CreateObject("Splash")->AddComponent<SceneSwitch>()->time = 2;
  });
  engine::SceneManager::AddToBuildList("Title", {});
  // Starting from 0 proves that the 1 read a frame later was written by the controller.
  prefs::Set(prefs::kSounds, 0);
  engine::SceneManager::LoadSceneNow("Splash");
  Frames(1);
  EXPECT_EQ(prefs::Get(prefs::kSounds), 1);
  Frames(98);  // 1.98 s
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Splash");
  // 1 + 98 + 2 frames of 0.02 s make 2.02 s, just past `time`.
  Frames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(built, 1);
}

}  // namespace
