// A normal start, as a player has it: the splash for its three seconds, the health notice,
// the title (its back key opens and closes the rate dialog, its play button leads on), the
// play scene's pause pop-up (sound off, restart), and a second start that has the sound on
// again because it passes the splash.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/RunSupport.h"
#include "engine/store/PlayerPrefs.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Where `text` first appears after `from`; npos when it does not.
std::size_t After(const std::string& log, const std::string& text, std::size_t from) {
  return from == std::string::npos ? std::string::npos : log.find(text, from);
}

int Count(const std::string& log, const std::string& text) {
  int n = 0;
  for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

e2e::RunResult RunWithScript(const std::string& dir, const std::string& name, const std::string& script) {
  std::ofstream(dir + "/" + name + ".txt") << script;
  return e2e::RunGame({"--headless", "--data-dir", dir + "/data", "--fixed-dt", "0.05", "--host",
                       "channel=vivo,age=17,reward=true", "--script", dir + "/" + name + ".txt", "--log",
                       dir + "/" + name + ".log"});
}

TEST(ShellRun, SplashNoticeTitlePauseAndASecondStart) {
  const std::string dir = e2e::FreshDir("shell_run");
  const auto first = RunWithScript(dir, "first",
                         "wait 2.8\nmark splash still up\n"
                         "wait 2.8\nmark notice still up\n"
                         "wait 1.0\nmark at the title\n"
                         // Back opens the rate dialog, and its Later button closes it.
                         "key Escape\nwait 0.5\ntap Later Button\nwait 0.5\n"
                         // "escbtn" was left at 1: one release resets it, the next opens the
                         // dialog again, the one after closes it.
                         "key Escape\nwait 0.2\nkey Escape\nwait 0.5\nkey Escape\nwait 0.5\n"
                         "mark closed\ntap Later Button\n"
                         "tap Play Button\nwait 0.5\n"
                         "load Scene\nwait 1\nmark playing\n"
                         "tap Pause Button\nwait 0.5\ntap Sound Off Button\nwait 0.2\n"
                         "tap Restart Button\nwait 1.5\nmark restarted\nquit\n");
  // The deliberate tap on the closed dialog is the script's one error line: the run says so.
  ASSERT_EQ(first.exitCode, 1) << first.output;
  EXPECT_NE(first.output.find("first.txt had 1 error line (above)"), std::string::npos) << first.output;
  const std::string log = ReadText(dir + "/first.log");

  // Splash, notice, title in that order, each for its time.
  auto at = After(log, "Scene \"Splash\" loaded", 0);
  at = After(log, "mark splash still up", at);
  at = After(log, "Scene \"health\" loaded", at);
  at = After(log, "mark notice still up", at);
  at = After(log, "Scene \"MainMenu\" loaded", at);
  at = After(log, "changeState1", at);
  at = After(log, "mark at the title", at);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(Count(log, "Scene \"health\" loaded"), 1);
  EXPECT_EQ(Count(log, "Scene \"MainMenu\" loaded"), 1);

  // The dialog was open for the first Later button and closed for the second.
  const auto closed = log.find("mark closed");
  ASSERT_NE(closed, std::string::npos);
  EXPECT_EQ(Count(log, "no object named 'Later Button'"), 1) << log;
  EXPECT_GT(log.find("no object named 'Later Button'"), closed);

  at = After(log, "changeState5", closed);
  at = After(log, "Scene \"mainScene\" loaded", at);
  at = After(log, "Scene \"Scene\" loaded", at);
  at = After(log, "mark playing", at);
  at = After(log, "Scene \"Scene\" loaded", at);
  at = After(log, "mark restarted", at);
  EXPECT_NE(at, std::string::npos) << "the pause menu's restart did not reload the play scene\n" << log;
  EXPECT_EQ(log.find("[Exception]"), std::string::npos) << log;
  EXPECT_EQ(Count(log, "[Error]"), 1) << log;  // the deliberate tap on the closed dialog

  engine::PlayerPrefs::Open(dir + "/data");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("sounds", -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("escbtn", -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("pause", -1), 0);
  engine::PlayerPrefs::Close();

  // The next start passes the splash again: the sound is on.
  const auto second = RunWithScript(dir, "second", "wait 7.5\nmark at the title\nquit\n");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const std::string again = ReadText(dir + "/second.log");
  EXPECT_NE(After(again, "mark at the title", again.find("Scene \"MainMenu\" loaded")), std::string::npos) << again;
  engine::PlayerPrefs::Open(dir + "/data");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("sounds", -1), 1);
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::DeleteAll();
}

}  // namespace
