// A whole play round of the game binary: a player-made LiquidMetal slime with its colour and
// decoration, dragged for a few seconds while coins come in, until the countdown ends in the
// game-over pop-up. Drawn off-screen; the screenshots are kept in the run's folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/RunSupport.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/render/Texture.h"

namespace {

using e2e::AverageAround;

TEST(PlaySceneRun, DraggingPaysCoinsByTheFormulaAndTheCountdownEndsInGameOver) {
  const std::string dir = e2e::FreshDir("play_round");
  const std::string data = dir + "/data";
  std::filesystem::create_directories(data);
  std::ofstream(data + "/CharacterData.txt")
      << R"({"UserCreatedSlimes":[],"SelectedSlime":{"Id":0,"slimeName":"Mercury","colorCode":"5E9BFFFF",)"
         R"("slimeType":8,"slimeTexture":4,"decorationItem":2,"userCreated":true,"price":1000,"isLocked":false}})";

  // One pointer move every frame for 120 frames (6 s at 0.05 s a frame) in a loop over the
  // slime. The scene's earning (speed 1, threshold 10) grows by 1.05 a moving frame and
  // crosses 10 in the 48th: payments after 48 and 96 moving frames, 10 coins.
  std::ostringstream script;
  script << "wait 0.3\nmove 270 450\nwait 2 frames\npress 270 450\nwait 1 frames\n";
  for (int i = 1; i <= 120; ++i) {
    const float a = 0.105f * i;
    script << "move " << static_cast<int>(270 + 95 * std::sin(a)) << " " << static_cast<int>(450 - 45 * std::cos(a) + 45)
           << "\nwait 1 frames\n";
    if (i == 70) script << "screenshot " << dir << "/drag.png\n";
  }
  script << "release\nmark drag over\nwait 60\nscreenshot " << dir << "/gameover.png\nwait 2 frames\nquit\n";
  std::ofstream(dir + "/round.txt") << script.str();

  const auto run = e2e::RunGame({"--scene", "Scene", "--data-dir", data, "--fixed-dt", "0.05", "--script",
                                 dir + "/round.txt", "--log", dir + "/run.log"},
                                {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  if (run.output.find("no renderer") != std::string::npos) GTEST_SKIP() << "no renderer on this machine";
  const std::string log = e2e::ReadText(dir + "/run.log");

  EXPECT_NE(log.find("Select Slime is Mercury"), std::string::npos) << log;
  EXPECT_NE(log.find("time : 60"), std::string::npos);
  EXPECT_NE(log.find("changeState2"), std::string::npos);
  const auto over = log.find("changeState3");
  ASSERT_NE(over, std::string::npos) << "the countdown never ended";
  EXPECT_GT(over, log.find("mark drag over"));
  EXPECT_EQ(log.find("[Exception]"), std::string::npos) << log;
  EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;

  engine::PlayerPrefs::Open(data);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("coins", -1), 10);
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::DeleteAll();

  // During the drag: the blue LiquidMetal body fills the bowl's middle; after the time is up
  // the pop-up's light card covers it.
  auto drag = engine::Texture2D::LoadFile(dir + "/drag.png");
  auto gameOver = engine::Texture2D::LoadFile(dir + "/gameover.png");
  ASSERT_TRUE(drag && gameOver);
  ASSERT_EQ(drag->width(), 540);
  const glm::vec3 body = AverageAround(*drag, 200, 470, 20);
  EXPECT_GT(body.b, body.r + 40.0f) << body.r << " " << body.g << " " << body.b;
  const glm::vec3 card = AverageAround(*gameOver, 90, 430, 10);
  EXPECT_GT(card.r, 220.0f);
  EXPECT_GT(card.g, 220.0f);
}

// The back key (Escape on the desktop) in the play scene: it opens the pause pop-up and closes
// it again; with the share chooser open it closes the chooser, as its Cancel does, and opens
// no pop-up.
TEST(PlaySceneRun, TheBackKeyPausesAndResumesAndClosesTheShareChooserFirst) {
  const std::string dir = e2e::FreshDir("play_back_key");
  const std::string data = dir + "/data";
  std::ofstream(dir + "/keys.txt") << "wait 0.5\n"
                                   << "key Escape\nwait 0.5\nscreenshot " << dir << "/paused.png\nwait 1 frames\n"
                                   << "key Escape\nwait 0.5\nscreenshot " << dir << "/resumed.png\nwait 1 frames\n"
                                   << "tap Share Button\nwait 0.5\nscreenshot " << dir << "/chooser.png\nwait 1 frames\n"
                                   << "key Escape\nwait 0.5\nscreenshot " << dir << "/closed.png\nwait 1 frames\n"
                                   << "quit\n";
  const auto run = e2e::RunGame({"--scene", "Scene", "--data-dir", data, "--fixed-dt", "0.05", "--script",
                                 dir + "/keys.txt", "--log", dir + "/run.log"},
                                {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  if (run.output.find("no renderer") != std::string::npos) GTEST_SKIP() << "no renderer on this machine";
  const std::string log = e2e::ReadText(dir + "/run.log");
  EXPECT_NE(log.find("100 coins for sharing"), std::string::npos) << "the chooser opened: " << log;
  EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;

  // A point of the sky left of the bowl, which the pop-up's card and the chooser's both cover
  // with their pale panel.
  auto covered = [&](const char* name) {
    auto picture = engine::Texture2D::LoadFile(dir + "/" + name);
    EXPECT_TRUE(picture) << name;
    return picture && AverageAround(*picture, 120, 250, 6).r > 235.0f;
  };
  EXPECT_TRUE(covered("paused.png"));
  EXPECT_FALSE(covered("resumed.png"));
  EXPECT_TRUE(covered("chooser.png"));
  EXPECT_FALSE(covered("closed.png")) << "the key closed the chooser and opened nothing";
}

}  // namespace
