// The main scene through the game's binary: five slimes of the player's in the slime file,
// the loading screen, the catalogue opened, scrolled with the wheel and by dragging, and the
// fourth bowl tapped, which opens the play scene with that slime. A second run shows that a
// tap under the loading screen does nothing and opens the more-fun panel. Drawn off-screen;
// the screenshots stay in the runs' folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/RunSupport.h"
#include "engine/render/Texture.h"
#include "game/data/SlimeFileFormat.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Record(const char* name, int kind, const char* color, int decoration) {
  std::ostringstream out;
  out << R"({"Id":0,"slimeName":")" << name << R"(","colorCode":")" << color << R"(","slimeType":)" << kind
      << R"(,"slimeTexture":0,"decorationItem":)" << decoration << R"(,"userCreated":true,"price":1000,"isLocked":false})";
  return out.str();
}

// Five slimes of the player's; the selected one is the third.
std::string FiveSlimes() {
  const std::string records[] = {Record("Bubbles", 0, "5E9BFFFF", 1), Record("Lemon", 2, "FFE066FF", 0),
                                 Record("Minty", 8, "7FE0B0FF", 3), Record("Grape Jam", 4, "9B5EFFFF", 2),
                                 Record("Cherry", 9, "FF5E7AFF", 5)};
  std::string list;
  for (const auto& r : records) list += (list.empty() ? "" : ",") + r;
  return R"({"UserCreatedSlimes":[)" + list + R"(],"SelectedSlime":)" + records[2] + "}";
}

struct MainRun {
  std::string dir, data, log;
  e2e::RunResult result;
};

MainRun RunMainScene(const std::string& name, const std::string& script) {
  MainRun run;
  run.dir = e2e::FreshDir(name);
  run.data = run.dir + "/data";
  std::filesystem::create_directories(run.data);
  std::ofstream(run.data + "/CharacterData.txt") << FiveSlimes();
  std::ofstream(run.dir + "/steps.txt") << script;
  run.result = e2e::RunGame({"--scene", "mainScene", "--data-dir", run.data, "--fixed-dt", "0.0166667", "--script",
                             run.dir + "/steps.txt", "--log", run.dir + "/run.log"},
                            {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  run.log = ReadText(run.dir + "/run.log");
  return run;
}

// Share of the picture's pixels within `tolerance` of this colour.
float ShareOf(const engine::Texture2D& picture, glm::vec3 color, float tolerance = 10.0f) {
  int near = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const glm::u8vec4 p = picture.GetPixel(x, y);
      near += glm::length(glm::vec3(p.r, p.g, p.b) - color) < tolerance;
    }
  return static_cast<float>(near) / static_cast<float>(picture.width() * picture.height());
}

}  // namespace

TEST(MainSceneRun, TheFourthBowlOfTheScrolledListOpensThatSlimeInThePlayScene) {
  const std::string shots = e2e::FreshDir("main_scene_shots");
  std::ostringstream script;
  script << "wait 1.2\nscreenshot " << shots << "/home.png\n"
         << "tap Home Button\nwait 0.3\n"
         << "move 270 500\nwheel -2\nwait 2 frames\n"
         << "drag 270 700 270 600 0.3\ndrag 270 600 270 700 0.3\nwait 0.2\n"
         << "screenshot " << shots << "/list.png\n"
         // The fourth bowl (the second row's right one), 160 pixels up after two notches.
         << "press 385 400\nwait 2 frames\nrelease\nwait 0.5\nquit\n";
  const MainRun run = RunMainScene("main_scene", script.str());
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  if (run.result.output.find("no renderer") != std::string::npos) GTEST_SKIP() << "no renderer on this machine";

  const auto main = run.log.find("Scene \"mainScene\" loaded");
  const auto play = run.log.find("Scene \"Scene\" loaded");
  ASSERT_NE(main, std::string::npos) << run.log;
  ASSERT_NE(play, std::string::npos) << run.log;
  EXPECT_LT(main, play);
  EXPECT_NE(run.log.find("changeState5"), std::string::npos);
  EXPECT_NE(run.log.find("Select Slime is Grape Jam", play), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("[Exception]"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("[Error]"), std::string::npos) << run.log;

  // Only the selected slime changed in the file.
  const UserSlimes root = ReadSlimeFile(ReadText(run.data + "/CharacterData.txt"));
  const UserSlimes before = ReadSlimeFile(FiveSlimes());
  ASSERT_TRUE(root.SelectedSlime);
  EXPECT_EQ(root.SelectedSlime->slimeName, "Grape Jam");
  EXPECT_EQ(WriteSlimeFile(UserSlimes{root.UserCreatedSlimes, nullptr}),
            WriteSlimeFile(UserSlimes{before.UserCreatedSlimes, nullptr}));

  // The home view is the sky over the bowl; the list is the pale panel of bowls.
  auto home = engine::Texture2D::LoadFile(shots + "/home.png");
  auto list = engine::Texture2D::LoadFile(shots + "/list.png");
  ASSERT_TRUE(home && list);
  EXPECT_GT(ShareOf(*list, {247, 230, 247}), 0.15f);
  EXPECT_LT(ShareOf(*home, {247, 230, 247}), 0.02f);
}

TEST(MainSceneRun, ATapUnderTheLoadingScreenDoesNothingAndMoreFunOpensItsPanel) {
  const std::string shots = e2e::FreshDir("main_scene_more_fun");
  std::ostringstream script;
  script << "wait 0.3\nscreenshot " << shots << "/loading.png\n"
         << "tap Add Slime Button\nwait 1.0\nmark loaded\n"
         << "tap More Fun Button\nwait 0.4\nscreenshot " << shots << "/more_fun.png\nquit\n";
  const MainRun run = RunMainScene("main_scene_loading", script.str());
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  if (run.result.output.find("no renderer") != std::string::npos) GTEST_SKIP() << "no renderer on this machine";
  EXPECT_EQ(run.log.find("Scene \"CreateSlime\" loaded"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("mark loaded"), std::string::npos);
  EXPECT_EQ(run.log.find("[Error]"), std::string::npos) << run.log;

  // The loading screen is one purple field; the more-fun panel is the pale panel.
  auto loading = engine::Texture2D::LoadFile(shots + "/loading.png");
  auto moreFun = engine::Texture2D::LoadFile(shots + "/more_fun.png");
  ASSERT_TRUE(loading && moreFun);
  EXPECT_GT(ShareOf(*loading, {140, 92, 199}, 20.0f), 0.6f);
  EXPECT_GT(ShareOf(*moreFun, {247, 230, 247}), 0.3f);
}
