// A player's first visit, replayed from a fresh data folder through a normal start: the
// splash, the health notice, the title, the main scene, the workshop (kind, colour,
// decoration, a typed name), a whole round until the time is up, home, the catalogue with the
// new slime, the slime opened again, pause and resume, the picture scene with the stand-in
// camera, back to the menu. Then a second start over the same folder finds everything kept.
// Drawn off-screen; the screenshots stay in the run's folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

#include "e2e/RunSupport.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/render/Texture.h"

namespace {

constexpr float kStep = 0.05f;
// A half-size window: the same scenes at a quarter of the software renderer's work.
constexpr int kScale = 2;

// The steps of a scripted visit; `Rub` moves the pointer round a small circle, a frame a move.
class Visit {
 public:
  explicit Visit(std::string dir) : dir_(std::move(dir)) {}
  Visit& operator<<(const std::string& line) {
    text_ << line << "\n";
    return *this;
  }
  Visit& Shot(const std::string& name) { return *this << "screenshot " + Shot_(name); }
  std::string Shot_(const std::string& name) const { return dir_ + "/" + name + ".png"; }
  // Points in the 540 x 960 layout, halved for the window.
  Visit& Drag(int frames, int cx, int cy, int rx, int ry) {
    cx /= kScale, cy /= kScale, rx /= kScale, ry /= kScale;
    *this << "press " + std::to_string(cx) + " " + std::to_string(cy) << "wait 1 frames";
    for (int i = 0; i < frames; ++i, ++turn_) {
      const float a = 0.35f * static_cast<float>(turn_);
      *this << "move " + std::to_string(static_cast<int>(cx + rx * std::sin(a))) + " " +
                   std::to_string(static_cast<int>(cy + ry * std::cos(a)))
            << "wait 1 frames";
    }
    return *this << "release" << "wait 3 frames";
  }
  std::string Write(const std::string& name) const {
    const std::string path = dir_ + "/" + name + ".txt";
    std::ofstream(path) << text_.str();
    return path;
  }

 private:
  std::string dir_;
  std::ostringstream text_;
  int turn_ = 0;
};

e2e::RunResult RunVisit(const std::string& dir, const std::string& script, const std::string& log) {
  return e2e::RunGame({"--data-dir", dir + "/data", "--fixed-dt", "0.05", "--width", "270", "--height", "480",
                       "--host", "channel=vivo,age=12", "--camera-picture", dir + "/camera.png",
                       "--script", script, "--log", log},
                      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
}

std::vector<std::string> Matches(const std::string& log, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1].str());
  return found;
}

// Mean and spread of a picture's brightness: a blank or one-colour frame has no spread.
float BrightnessSpread(const engine::Texture2D& picture) {
  double sum = 0, squares = 0;
  int n = 0;
  for (int y = 0; y < picture.height(); y += 4)
    for (int x = 0; x < picture.width(); x += 4) {
      const glm::u8vec4 p = picture.GetPixel(x, y);
      const double v = (p.r + p.g + p.b) / 3.0;
      sum += v;
      squares += v * v;
      ++n;
    }
  const double mean = sum / n;
  return static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)));
}

// The average colour around a point of the 540 x 960 layout.
glm::vec3 Average(const engine::Texture2D& picture, int cx, int cy, int half) {
  return e2e::AverageAround(picture, cx / kScale, cy / kScale, half / kScale);
}

// A 64 x 64 checker of yellow and green: what the stand-in camera "takes".
void WriteCameraPicture(const std::string& path) {
  engine::Texture2D picture(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      picture.SetPixel(x, y, ((x / 8 + y / 8) % 2) ? glm::u8vec4(250, 220, 40, 255) : glm::u8vec4(60, 190, 90, 255));
  ASSERT_TRUE(picture.SavePng(path));
}

TEST(FirstVisit, APlayerMakesPlaysFindsAndPicturesASlimeAndASecondStartKeepsEverything) {
  const std::string dir = e2e::FreshDir("first_visit");
  WriteCameraPicture(dir + "/camera.png");

  Visit visit(dir);
  visit << "wait 0.4";
  visit.Shot("01-splash") << "wait scene health" << "wait 0.5";
  visit.Shot("02-health") << "wait scene MainMenu" << "wait 1";
  visit.Shot("03-title") << "tap Language Button" << "wait 0.3" << "tap Play Button" << "wait scene mainScene"
                         << "wait 2";
  visit.Shot("04-main") << "tap Add Slime Button" << "wait scene CreateSlime" << "wait 3 frames"
                        << "tap Base LiquidMetal" << "wait 3 frames";
  visit.Drag(80, 270, 300, 40, 20) << "tap Color 5E9BFFFF" << "wait 3 frames";
  visit.Drag(80, 270, 300, 40, 20) << "tap Decoration 2" << "wait 3 frames";
  visit.Drag(80, 270, 300, 40, 20) << "tap Name Field" << "wait 3 frames" << "type Gloopy 咕噜" << "wait 2 frames";
  visit.Shot("05-workshop") << "tap OK Button" << "wait 3 frames" << "tap Play Button" << "wait scene Scene"
                            << "wait 3 frames" << "mark round begins";
  visit.Drag(static_cast<int>(62 / kStep), 270, 450, 95, 45) << "mark round over";
  visit.Shot("06-time-up") << "tap Home Button" << "wait scene mainScene" << "wait 2" << "tap Home Button"
                           << "wait 0.5";
  visit.Shot("07-catalogue") << "tap Left Bowl" << "wait scene Scene" << "wait 1" << "tap Pause Button"
                             << "wait 0.5";
  visit.Shot("08-paused") << "tap Resume Button" << "wait 0.5";
  visit.Shot("09-resumed") << "tap Home Button" << "wait scene mainScene" << "wait 2"
                           // The third start of the main scene asks for a rating.
                           << "tap Later Button" << "wait 0.3" << "tap Picture Slime Button"
                           << "wait scene Picture Slime" << "wait 1.5";
  visit.Shot("10-picture") << "tap Main Menu Button" << "wait scene mainScene" << "wait 2";
  visit.Shot("11-back") << "quit";
  const auto first = RunVisit(dir, visit.Write("first"), dir + "/first.log");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  if (first.output.find("no renderer") != std::string::npos) GTEST_SKIP() << "no renderer on this machine";
  const std::string log = e2e::ReadText(dir + "/first.log");
  EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;
  EXPECT_EQ(log.find("[Exception]"), std::string::npos) << log;

  // The road, scene by scene, and the host state codes along it.
  EXPECT_EQ(Matches(log, "Scene \"([^\"]+)\" loaded"),
            (std::vector<std::string>{"Splash", "health", "MainMenu", "mainScene", "CreateSlime", "Scene", "mainScene",
                                      "Scene", "mainScene", "Picture Slime", "mainScene"}));
  EXPECT_EQ(Matches(log, "changeState([0-9])"),
            (std::vector<std::string>{
                "1", "5",            // the title starts, its play button leads on
                "2", "4", "5", "2",  // the workshop starts, the name step, saved, play
                "2", "3", "5",       // the round starts, the time is up, home
                "5",                 // the main menu's home button shows the catalogue
                "2", "5"}));         // the slime again, home (the picture scene reports nothing)
  EXPECT_NE(log.find("Slime 1"), std::string::npos);
  EXPECT_NE(log.find("Select Slime is Gloopy 咕噜"), std::string::npos);

  // Every payment of the round is 5 coins, one after the other, none lost.
  const auto round = log.substr(log.find("mark round begins"), log.find("mark round over") - log.find("mark round begins"));
  const auto totals = Matches(round, "Coins \\+5 for squishing, total ([0-9]+)");
  ASSERT_GE(totals.size(), 20u) << "a minute of squishing pays many times";
  for (std::size_t i = 0; i < totals.size(); ++i) EXPECT_EQ(std::stoi(totals[i]), 5 * static_cast<int>(i + 1));

  // Every scene was drawn, and shows what it must.
  std::map<std::string, std::shared_ptr<engine::Texture2D>> shots;
  for (const char* name : {"01-splash", "02-health", "03-title", "04-main", "05-workshop", "06-time-up", "07-catalogue",
                           "08-paused", "09-resumed", "10-picture", "11-back"}) {
    shots[name] = engine::Texture2D::LoadFile(visit.Shot_(name));
    ASSERT_TRUE(shots[name]) << name;
    EXPECT_GT(BrightnessSpread(*shots[name]), 12.0f) << name << " looks blank";
  }
  // The slime is the blue one the player made: in the play scene's bowl, and in the first
  // bowl of the catalogue under the created slimes' header.
  const glm::vec3 playing = Average(*shots["09-resumed"], 270, 560, 20);
  EXPECT_GT(playing.b, playing.r + 40.0f) << playing.r << " " << playing.g << " " << playing.b;
  const glm::vec3 listed = Average(*shots["07-catalogue"], 125, 290, 12);
  EXPECT_GT(listed.b, listed.r + 30.0f) << listed.r << " " << listed.g << " " << listed.b;
  // The picture scene's slime wears the camera's yellow and green.
  const glm::vec3 pictured = Average(*shots["10-picture"], 270, 560, 30);
  EXPECT_GT(pictured.g, pictured.b + 30.0f) << pictured.r << " " << pictured.g << " " << pictured.b;

  // A second start over the same folder keeps the slime and the coins. The sound and the
  // language are the start's own: the splash turns the sound on and the health notice takes
  // the language from the channel at every start, whatever the player chose before.
  engine::PlayerPrefs::Open(dir + "/data");
  const int coins = engine::PlayerPrefs::GetInt("coins", -1);
  EXPECT_EQ(engine::PlayerPrefs::GetString("lang", ""), "en") << "the title's language button switched it";
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::DeleteAll();
  EXPECT_EQ(coins, 5 * static_cast<int>(totals.size()));
  Visit again(dir);
  again << "wait scene MainMenu" << "wait 1" << "tap Play Button" << "wait scene mainScene" << "wait 2"
        << "tap Home Button" << "wait 0.5";
  again.Shot("12-second-start") << "quit";
  const auto second = RunVisit(dir, again.Write("second"), dir + "/second.log");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const std::string log2 = e2e::ReadText(dir + "/second.log");
  EXPECT_EQ(log2.find("[Error]"), std::string::npos) << log2;
  EXPECT_NE(e2e::ReadText(dir + "/data/CharacterData.txt").find("\"slimeName\":\"Gloopy 咕噜\""), std::string::npos);
  engine::PlayerPrefs::Open(dir + "/data");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("coins", -1), coins);
  EXPECT_EQ(engine::PlayerPrefs::GetString("lang", ""), "zh");  // the channel's language
  EXPECT_EQ(engine::PlayerPrefs::GetInt("sounds", -1), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("music", -1), 1);
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::DeleteAll();
  auto list = engine::Texture2D::LoadFile(again.Shot_("12-second-start"));
  ASSERT_TRUE(list);
  const glm::vec3 kept = Average(*list, 125, 290, 12);
  EXPECT_GT(kept.b, kept.r + 30.0f) << "the slime made in the first visit is in the catalogue";
}

}  // namespace
