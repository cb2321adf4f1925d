// The game's command line: scripted headless runs, their log, and clear refusals.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "e2e/RunSupport.h"
#include "engine/platform/FolderLock.h"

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
  EXPECT_NE(logText.find("[Message] Script: mark halfway"), std::string::npos) << logText;
  EXPECT_NE(logText.find("[Message] Script: mark done"), std::string::npos);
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
  std::string escapeScript = dir + "/escape.txt";
  std::ofstream(escapeScript) << "fly\x1b[2J\n";
  std::string pipe = dir + "/pipe.txt";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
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
      // Neither waited on (a pipe with no writer) nor read for ever (a device without end).
      {{"--headless", "--script", pipe}, "pipe.txt: cannot read the script file, it is not a plain file"},
      {{"--headless", "--script", "/dev/zero"}, "/dev/zero: cannot read the script file, it is not a plain file"},
      {{"--headless", "--script", escapeScript}, "escape.txt:1: unknown step 'fly\\x1B[2J'"},
      {{"--headless", "--host", "channel=\x1b[2J"}, "channel=\"\\x1B[2J\""},
  };
  for (const Case& c : cases) {
    auto r = RunGame(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.says << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

TEST(CommandLine, ASecondCopyOnADataFolderInUseSaysSoAndStopsWithCodeThree) {
  const std::string dir = e2e::FreshDir("cli_second_copy");
  std::string holder;
  ASSERT_TRUE(engine::FolderLock::Take(dir, &holder)) << holder;  // this process is the running game
  auto r = RunGame({"--headless", "--frames", "2", "--data-dir", dir});
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find("the game is already running on the data folder " + dir + " (process " +
                          std::to_string(getpid()) + ")"),
            std::string::npos)
      << r.output;
  EXPECT_FALSE(std::filesystem::exists(dir + "/prefs.sqlite")) << "the second copy touched the store";
  engine::FolderLock::Release();
  r = RunGame({"--headless", "--frames", "2", "--data-dir", dir});
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(CommandLine, ABrokenOrUnreadableSettingsFileIsNamedAndTheGameStillRuns) {
  std::string dir = e2e::FreshDir("cli_settings");
  std::string settings = dir + "/settings.toml";
  std::ofstream(settings) << "[mail]\nhost = \n";
  std::string pipe = dir + "/pipe.toml";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::string file;
    std::string says;
  } cases[] = {
      {settings, "Settings: file " + settings + " line 2"},
      {pipe, "Settings: file " + pipe + ": cannot read the settings file, it is not a plain file"},
      {dir, "Settings: file " + dir + ": cannot read the settings file, it is not a plain file"},
  };
  for (const auto& c : cases) {
    auto r = RunGame({"--headless", "--frames", "2", "--data-dir", dir + "/data", "--settings", c.file});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the game starts with the default settings"), std::string::npos) << r.output;
  }
}

}  // namespace
