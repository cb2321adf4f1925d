// --record writes a run's input as a script; replayed over a fresh data folder it makes the
// same run: the same scenes in the same order, the same coins, the same slime saved. The
// recorded run is itself scripted here: a script stands in for the player's hands.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/RunSupport.h"
#include "engine/store/PlayerPrefs.h"

namespace {

// Returns the first capture group of each match, in the order the matches stand in the text, so
// the pattern needs one group: a scene pattern gives just the names, without the words around
// them.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1].str());
  return found;
}

// A rub round a small circle, a move a frame.
std::string Rub(int frames, int cx, int cy, int rx, int ry) {
  std::ostringstream out;
  out << "press " << cx << " " << cy << "\nwait 1 frames\n";
  // The angle grows by 0.35 radians a step, so about 18 frames make one turn and 80 frames about
  // four and a half. With centre 270,300 and radii 40,20 the press lands on the centre, step 0
  // moves to 270,320 and step 4 (angle 1.4) to 309,303.
  for (int i = 0; i < frames; ++i) {
    const float a = 0.35f * static_cast<float>(i);
    out << "move " << static_cast<int>(cx + rx * std::sin(a)) << " " << static_cast<int>(cy + ry * std::cos(a))
        << "\nwait 1 frames\n";
  }
  out << "release\nwait 3 frames\n";
  return out.str();
}

struct RunFacts {
  std::vector<std::string> scenes;
  // -1 is also the fallback Collect passes to GetInt, so a run that saved no coins can be told
  // from one that saved zero.
  int coins = -1;
  std::string slimes;
};

// Reads a run's results from its data folder and its log, so it must be called after that run has
// ended. PlayerPrefs is reached through static calls, so each call opens one folder and closes it
// again before the next run's folder is opened.
RunFacts Collect(const std::string& data, const std::string& log) {
  RunFacts run;
  run.scenes = Matches(e2e::ReadText(log), "Scene \"([^\"]+)\" loaded");
  engine::PlayerPrefs::Open(data);
  run.coins = engine::PlayerPrefs::GetInt("coins", -1);
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::DeleteAll();
  run.slimes = e2e::ReadText(data + "/CharacterData.txt");
  return run;
}

TEST(RecordReplay, AReplayedRecordingMakesTheSameRun) {
  const std::string dir = e2e::FreshDir("record_replay");
  const std::string script = dir + "/hands.txt", recording = dir + "/recorded.txt";
  std::ofstream(script) << "wait scene MainMenu\nwait 0.5\ntap Play Button\nwait scene mainScene\nwait 2\n"
                        << "tap Add Slime Button\nwait scene CreateSlime\nwait 3 frames\ntap Base Lava\nwait 3 frames\n"
                        << Rub(80, 270, 300, 40, 20) << "tap Color 5E9BFFFF\nwait 3 frames\n"
                        << Rub(80, 270, 300, 40, 20) << "tap Decoration 2\nwait 3 frames\n"
                        << Rub(80, 270, 300, 40, 20) << "tap Name Field\nwait 3 frames\n"
                        << "type \"Gloopy #1 \"\nkey Backspace\nwait 2 frames\n"
                        << "tap OK Button\nwait 3 frames\ntap Play Button\nwait scene Scene\nwait 3 frames\n"
                        << Rub(300, 270, 450, 95, 45) << "wheel -2\ntap Home Button\nwait scene mainScene\nwait 1\n";
  // Both runs must get the same frame step and host values: the recording counts its waits in
  // frames, so another step would stretch or shrink the time between inputs.
  const std::vector<std::string> common = {"--headless", "--fixed-dt", "0.05", "--host", "channel=vivo,age=12"};
  // Takes its list by value, so the shared arguments can be put in front of the run's own without
  // changing the caller's.
  auto with = [&common](std::vector<std::string> more) {
    more.insert(more.begin(), common.begin(), common.end());
    return more;
  };
  auto recorded = e2e::RunGame(
      with({"--data-dir", dir + "/first", "--script", script, "--record", recording, "--log", dir + "/first.log"}));
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const std::string steps = e2e::ReadText(recording);
  // Points and waits in frames, the typed text quoted as it was typed, the step to replay with.
  EXPECT_NE(steps.find("\ntype \"Gloopy #1 \"\nkey down Backspace\n"), std::string::npos) << steps;
  EXPECT_NE(steps.find("\nwheel -2\n"), std::string::npos) << steps;
  EXPECT_EQ(steps.find("tap "), std::string::npos) << "taps are written as the points they pressed";
  EXPECT_EQ(steps.find("wait scene"), std::string::npos);
  EXPECT_NE(steps.find("0.0500000 s a frame on average (replay with --fixed-dt 0.0500000)"), std::string::npos)
      << steps;

  // The script is now the recording, and the data folder and log are separate ones, so nothing the
  // first run saved can make the second look right.
  auto replayed =
      e2e::RunGame(with({"--data-dir", dir + "/second", "--script", recording, "--log", dir + "/second.log"}));
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;

  const RunFacts first = Collect(dir + "/first", dir + "/first.log");
  const RunFacts second = Collect(dir + "/second", dir + "/second.log");
  // mainScene stands twice: once on the way in from the menu and once after the Home button ends
  // the play round.
  EXPECT_EQ(first.scenes, (std::vector<std::string>{"Splash", "health", "MainMenu", "mainScene", "CreateSlime", "Scene",
                                                     "mainScene"}));
  EXPECT_EQ(second.scenes, first.scenes);
  // Checked before the comparison, because two runs that both paid nothing would also have equal
  // coins.
  EXPECT_GT(first.coins, 0) << "the round paid";
  EXPECT_EQ(second.coins, first.coins);
  // The name was typed with a space at its end and Backspace took that space off, so the saved
  // name ends in the 1.
  EXPECT_NE(first.slimes.find("\"slimeName\":\"Gloopy #1\""), std::string::npos) << first.slimes;
  EXPECT_EQ(second.slimes, first.slimes);
  EXPECT_EQ(Matches(e2e::ReadText(dir + "/second.log"), "Gloopery stopped after ([0-9]+) frames"),
            Matches(e2e::ReadText(dir + "/first.log"), "Gloopery stopped after ([0-9]+) frames"));
}

}  // namespace
