// A whole workshop run of the game binary, in English: pick a base and rub it into shape
// (with a rest and a new press half way), pick a colour and a decoration and rub them in,
// type a name into the field, save, and play with the slime in the play scene. Drawn
// off-screen; a screenshot of every step is kept in the run's folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/RunSupport.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/render/Texture.h"

namespace {

int CountBetween(const std::string& log, const std::string& line, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t at = log.find(line, from); at != std::string::npos && at < to; at = log.find(line, at + 1)) ++n;
  return n;
}

// Moving frames on the slime: one small pointer move a frame, in a circle.
std::string Rub(int frames, int& turn) {
  std::ostringstream s;
  for (int i = 0; i < frames; ++i, ++turn) {
    const float a = 0.35f * static_cast<float>(turn);
    s << "move " << static_cast<int>(270 + 40 * std::sin(a)) << " " << static_cast<int>(300 + 20 * std::cos(a))
      << "\nwait 1 frames\n";
  }
  return s.str();
}

TEST(WorkshopRun, MakesASlimeByDraggingNamesItAndPlaysIt) {
  const std::string dir = e2e::FreshDir("workshop_run");
  const std::string data = dir + "/data";
  std::filesystem::create_directories(data);
  engine::PlayerPrefs::Open(data);
  engine::PlayerPrefs::SetString("lang", "en");
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::DeleteAll();

  // At 1/16 s a frame and 3 timer units a second, each moving frame adds exactly 0.1875: the
  // timer goes from 1 to exactly 10 in 48 frames, fills once more, and the 50th moving frame
  // of a phase moves on.
  int turn = 0;
  std::ostringstream script;
  script << "wait 8 frames\nscreenshot " << dir << "/1-base.png\n"
         << "tap Base LiquidMetal\nwait 8 frames\n"
         << "press 270 300\nwait 1 frames\n"
         << Rub(25, turn) << "screenshot " << dir << "/2-growing.png\n"
         << "mark resting\nwait 10 frames\nrelease\nwait 8 frames\npress 270 300\nwait 1 frames\n"
         << Rub(24, turn) << "mark 49 moving frames\n"
         << Rub(1, turn) << "mark 50 moving frames\nrelease\nwait 8 frames\n"
         << "screenshot " << dir << "/3-colour.png\n"
         << "tap Color 5E9BFFFF\nwait 8 frames\npress 270 300\nwait 1 frames\n"
         << Rub(30, turn) << "screenshot " << dir << "/4-colouring.png\n"
         << Rub(20, turn) << "release\nwait 8 frames\n"
         << "screenshot " << dir << "/5-decoration.png\n"
         << "tap Decoration 2\nwait 8 frames\npress 270 300\nwait 1 frames\n"
         << Rub(30, turn) << "screenshot " << dir << "/6-decorating.png\n"
         << Rub(20, turn) << "release\nwait 8 frames\n"
         << "screenshot " << dir << "/7-name.png\n"
         << "tap Name Field\nwait 8 frames\ntype Mercury 咕噜\nwait 2 frames\n"
         << "screenshot " << dir << "/8-typed.png\n"
         << "tap OK Button\nwait 8 frames\nscreenshot " << dir << "/9-ready.png\n"
         << "tap Play Button\nwait 20 frames\nscreenshot " << dir << "/10-play.png\nwait 2 frames\nquit\n";
  std::ofstream(dir + "/workshop.txt") << script.str();

  const auto run = e2e::RunGame({"--scene", "CreateSlime", "--data-dir", data, "--fixed-dt", "0.0625", "--script",
                                 dir + "/workshop.txt", "--log", dir + "/run.log"},
                                {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = e2e::ReadText(dir + "/run.log");
  EXPECT_EQ(log.find("[Exception]"), std::string::npos) << log;
  EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;

  // The rest and the new press lose nothing, and the phase ends on its 50th moving frame.
  const auto resting = log.find("mark resting");
  const auto at49 = log.find("mark 49 moving frames");
  const auto at50 = log.find("mark 50 moving frames");
  ASSERT_NE(at50, std::string::npos) << log;
  EXPECT_EQ(CountBetween(log, "Drag Time if", 0, resting), 25);
  EXPECT_EQ(CountBetween(log, "Drag Time if", resting, at49), 24);
  EXPECT_EQ(CountBetween(log, "Drag Time else ", 0, at49), 0);
  EXPECT_EQ(CountBetween(log, "Drag Time else ", at49, at50), 1) << "it moves on in the 50th moving frame itself";
  EXPECT_EQ(CountBetween(log, "Drag Time else ", 0, log.size()), 3) << "three phases in all";

  // The state codes in order: the workshop starts, the name step, saved, play; then the play
  // scene's own start.
  std::vector<std::string> codes;
  for (std::size_t at = log.find("changeState"); at != std::string::npos; at = log.find("changeState", at + 1))
    codes.push_back(log.substr(at + 11, 1));
  EXPECT_EQ(codes, (std::vector<std::string>{"2", "4", "5", "2", "2"}));
  EXPECT_NE(log.find("Slime 1"), std::string::npos);
  const auto played = log.find("Scene \"Scene\" loaded");
  ASSERT_NE(played, std::string::npos);
  EXPECT_NE(log.find("Select Slime is Mercury 咕噜", played), std::string::npos) << log;

  EXPECT_EQ(e2e::ReadText(data + "/CharacterData.txt"),
            R"({"UserCreatedSlimes":[{"Id":0,"slimeName":"Mercury 咕噜","colorCode":"5E9BFFFF","slimeType":8,)"
            R"("slimeTexture":4,"decorationItem":2,"userCreated":true,"price":1000,"isLocked":false}],)"
            R"("SelectedSlime":{"Id":0,"slimeName":"Mercury 咕噜","colorCode":"5E9BFFFF","slimeType":8,)"
            R"("slimeTexture":4,"decorationItem":2,"userCreated":true,"price":1000,"isLocked":false}})");

  if (run.output.find("no renderer") != std::string::npos) GTEST_SKIP() << "no renderer on this machine";
  // The grown, coloured slime is blue in the bowl's middle once the colour is in.
  auto decorating = engine::Texture2D::LoadFile(dir + "/6-decorating.png");
  ASSERT_TRUE(decorating);
  glm::vec3 sum{0.0f};
  for (int y = 280; y < 300; ++y)
    for (int x = 200; x < 220; ++x) sum += glm::vec3(decorating->GetPixel(x, y));
  const glm::vec3 body = sum / 400.0f;
  EXPECT_GT(body.b, body.r + 40.0f) << body.r << " " << body.g << " " << body.b;
}

}  // namespace
