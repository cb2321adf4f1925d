// The game's command line: scripted headless runs, their log, and clear refusals.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "e2e/RunSupport.h"

namespace {

using e2e::RunGame;

TEST(CommandLine, HeadlessScriptedRunExitsZeroWithItsLog) {
  std::string dir = e2e::FreshDir("cli_run");
  std::string script = dir + "/steps.txt";
  std::ofstream(script) << "wait 0.1\nmark halfway\npress 270 480\nwait 3 frames\nrelease\nmark done\n";
  auto r = RunGame({"--headless", "--fixed-dt", "0.02", "--data-dir", dir + "/data", "--script", script,
                    "--log", dir + "/run.log", "--scene", "mainScene"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::ifstream logFile(dir + "/run.log");
  std::string logText((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(logText.find("[Message] mark halfway"), std::string::npos) << logText;
  EXPECT_NE(logText.find("[Message] mark done"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/data"));
}

TEST(CommandLine, FrameLimitStopsTheRun) {
  std::string dir = e2e::FreshDir("cli_frames");
  auto r = RunGame({"--headless", "--frames", "5", "--fixed-dt", "0.02", "--data-dir", dir});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("stopped after 5 frames"), std::string::npos) << r.output;
}

TEST(CommandLine, BadInvocationsAreRefusedWithExitCodeTwo) {
  std::string dir = e2e::FreshDir("cli_bad");
  std::string badScript = dir + "/bad.txt";
  std::ofstream(badScript) << "wait 1\nfly away\n";
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<Case> cases = {
      {{"--no-such-flag"}, "--no-such-flag"},
      {{"--frames", "abc"}, "--frames"},
      {{"--fixed-dt", "-1"}, "--fixed-dt"},
      {{"--headless", "--scene", "Nowhere"}, "no scene named 'Nowhere'"},
      {{"--headless", "--script", badScript}, "bad.txt:2: unknown step 'fly'"},
      {{"--headless", "--script", dir + "/missing.txt"}, "--script"},
  };
  for (const Case& c : cases) {
    auto r = RunGame(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.says << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

TEST(CommandLine, BrokenSettingsFileIsNamedAndTheGameStillRuns) {
  std::string dir = e2e::FreshDir("cli_settings");
  std::string settings = dir + "/settings.toml";
  std::ofstream(settings) << "[mail]\nhost = \n";
  auto r = RunGame({"--headless", "--frames", "2", "--data-dir", dir, "--settings", settings});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Settings file " + settings + " line 2"), std::string::npos) << r.output;
}

}  // namespace
