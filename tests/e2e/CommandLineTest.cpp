// The game's command line: scripted headless runs, their log, and clear refusals.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "e2e/RunSupport.h"
#include "engine/platform/FolderLock.h"

namespace {

using e2e::RunGame;

// The script has no quit step and the arguments set no frame limit, so exit code 0 expects the run
// to end by itself once the last step is done.
TEST(CommandLine, HeadlessScriptedRunExitsZeroWithItsLog) {
  std::string dir = e2e::FreshDir("cli_run");
  std::string script = dir + "/steps.txt";
  // At a fixed step of 0.02 s, "wait 0.1" lasts about five frames. The three frames between press
  // and release hold the pointer down across updates, and the two marks bracket the press, so the
  // second one shows that the steps after it were reached too.
  std::ofstream(script) << "wait 0.1\nmark halfway\npress 270 480\nwait 3 frames\nrelease\nmark done\n";
  auto r = RunGame({"--headless", "--fixed-dt", "0.02", "--data-dir", dir + "/data", "--script", script,
                    "--log", dir + "/run.log", "--scene", "mainScene"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::ifstream logFile(dir + "/run.log");
  std::string logText((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(logText.find("[Message] Script: mark halfway"), std::string::npos) << logText;
  EXPECT_NE(logText.find("[Message] Script: mark done"), std::string::npos);
  // The test made only the outer folder, so the run itself must have created the data folder under
  // it.
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/data"));
}

// Text from outside the game (a slime's name and colour code from the slime file, a script's
// marks) is logged with its control bytes escaped: a name with a line break cannot forge a
// log line, nor an escape code clear the terminal.
TEST(CommandLine, OutsideTextReachesTheLogWithItsControlBytesEscaped) {
  const std::string dir = e2e::FreshDir("cli_outside_text");
  // Opening an ofstream makes no folders, so this one must exist before the slime file is written
  // into it.
  std::filesystem::create_directories(dir + "/data");
  // The selected slime, and a player's slime of no kind that the catalogue leaves out and reports.
  const std::string record =
      R"({"Id":0,"slimeName":"Moss\n[Error] forged","colorCode":"\u001b[2J","slimeType":7,"slimeTexture":0,)"
      R"("decorationItem":0,"userCreated":true,"price":1000,"isLocked":false})";
  std::string stray = record;
  // 13 is the length of "slimeType":7 with its quotes, so exactly that pair is swapped. The copy
  // differs from the selected slime in its kind alone, 42 instead of 7.
  stray.replace(stray.find("\"slimeType\":7"), 13, "\"slimeType\":42");
  std::ofstream(dir + "/data/CharacterData.txt") << R"({"UserCreatedSlimes":[)" << stray << R"(],"SelectedSlime":)" << record << "}";
  // Unlike the slime file, the script gets the raw escape and carriage return bytes, since this is
  // an ordinary string literal. The carriage return sits inside the mark's line and is expected
  // back as part of that one mark.
  std::ofstream(dir + "/steps.txt") << "wait 1\nload Scene\nwait scene Scene\nwait 3 frames\nmark red\x1b[31m\rline\nquit\n";
  auto r = RunGame({"--headless", "--fixed-dt", "0.05", "--data-dir", dir + "/data", "--script", dir + "/steps.txt",
                    "--log", dir + "/run.log", "--scene", "mainScene"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string logText = e2e::ReadText(dir + "/run.log");
  // Each doubled backslash here is a single one in the log, so the search is for the visible
  // characters \n, \r and \x1B, not for the bytes they stand for.
  for (const char* escaped : {"Select Slime is Moss\\n[Error] forged", "\"\\x1B[2J\" of slime \"Moss\\n[Error] forged\"",
                              "the player's slime 0 (\"Moss\\n[Error] forged\")", "Script: mark red\\x1B[31m\\rline"})
    EXPECT_NE(logText.find(escaped), std::string::npos) << escaped << "\n" << logText;
  // The escaped name holds a backslash and an n before [Error], so this finds a match only if a
  // real line break put the forged text at the start of a line.
  EXPECT_EQ(logText.find("\n[Error] forged"), std::string::npos) << logText;
  EXPECT_EQ(logText.find_first_of("\x1b\r"), std::string::npos) << logText;
  // The terminal output is checked apart from the log file, because escaping in one would not
  // prove escaping in the other.
  EXPECT_EQ(r.output.find_first_of("\x1b\r"), std::string::npos) << r.output;
}

TEST(CommandLine, FrameLimitStopsTheRun) {
  std::string dir = e2e::FreshDir("cli_frames");
  // No script is given, so the frame limit is the only thing here that is meant to end the run.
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
  const std::string loop = dir + "/loop.txt";
  // The link's target is relative and resolves in its own folder, so it points at itself. Opening
  // it fails with the system's "Too many levels of symbolic links", the text the case expects
  // after the file name.
  std::filesystem::create_symlink("loop.txt", loop);
  const std::string shotScript = dir + "/shot.txt";
  std::ofstream(shotScript) << "wait 1\nscreenshot " << dir << "/x.png\n";
  struct Case {
    std::vector<std::string> args;
    // A part of the expected message, not the whole of it. For the shorter ones, naming the
    // offending option is enough.
    const char* says;
  };
  const std::vector<Case> cases = {
      {{"--no-such-flag"}, "--no-such-flag"},
      {{"--frames", "abc"}, "--frames"},
      {{"--fixed-dt", "-1"}, "--fixed-dt"},
      {{"--headless", "--scene", "Nowhere"}, "no scene named 'Nowhere'"},
      {{"--headless", "--script", badScript}, "bad.txt:2: unknown step 'fly'"},
      {{"--headless", "--script", dir + "/missing.txt"}, "--script"},
      {{"--headless", "--script", loop}, "loop.txt: cannot open the script file: Too many levels of symbolic links"},
      // Neither waited on (a pipe with no writer) nor read for ever (a device without end).
      {{"--headless", "--script", pipe}, "pipe.txt: cannot read the script file, it is not a plain file"},
      {{"--headless", "--script", "/dev/zero"}, "/dev/zero: cannot read the script file, it is not a plain file"},
      {{"--headless", "--script", escapeScript}, "escape.txt:1: unknown step 'fly\\x1B[2J'"},
      {{"--headless", "--host", "channel=\x1b[2J"}, "channel=\"\\x1B[2J\""},
      // Nothing is drawn headless, so a picture asked for could not be written.
      {{"--headless", "--screenshot", dir + "/out.png"}, "--screenshot needs a renderer and --headless draws nothing"},
      {{"--headless", "--fullscreen"}, "--fullscreen needs a window and --headless makes none"},
      {{"--headless", "--script", shotScript}, "shot.txt:2: a screenshot step needs a renderer"},
      // Whole numbers are decimal.
      {{"--frames", "0x10"}, "--frames '0x10': the frame count is a whole number"},
      {{"--width", "1e3"}, "--width '1e3': the window size is a whole number of pixels from 64 to 8192"},
      {{"--fixed-dt", "0x1p-4"}, "--fixed-dt '0x1p-4': the frame step is a number of seconds"},
  };
  for (const Case& c : cases) {
    auto r = RunGame(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.says << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  // Checked after the loop: the refused --screenshot run must not have left even an empty picture
  // file behind.
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.png"));
}

// A failed step does not stop the script; errors are counted and turned into exit code 1 at the
// end. That keeps them apart from code 2, which refuses a script before it is run.
TEST(CommandLine, AScriptWhoseStepsFailedEndsTheRunWithCodeOneAndSaysHowMany) {
  const std::string dir = e2e::FreshDir("cli_script_errors");
  struct Case {
    const char* steps;
    int exitCode;
    const char* says;  // nullptr: says nothing of errors
  };
  // In the first case two taps miss and the third finds its button, yet the run still ends with 1
  // and reports 2 lines. The second case has one miss, which also pins the singular "line".
  const Case cases[] = {
      {"wait 2 frames\ntap Nothing Here\ntap Nor Here\ntap Play Button\nwait 2 frames\n", 1, "had 2 error lines (above)"},
      {"wait 2 frames\ntap Nothing Here\n", 1, "had 1 error line (above)"},
      {"wait 2 frames\nmark fine\n", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    // Opening the file again truncates it, so each case runs its own steps only.
    std::ofstream(dir + "/steps.txt") << c.steps;
    auto r = RunGame({"--headless", "--fixed-dt", "0.02", "--data-dir", dir + "/data", "--scene", "MainMenu",
                      "--script", dir + "/steps.txt"});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    if (c.says) {
      // Said after the run, as its last words.
      EXPECT_NE(r.output.find(std::string("[Warning] Script: ") + dir + "/steps.txt " + c.says +
                              "; the run ends with exit code 1"),
                std::string::npos)
          << r.output;
      // The last occurrence of the summary must come after the stop line. A count printed while
      // the script was still running would fail here.
      EXPECT_GT(r.output.rfind(c.says), r.output.find("Gloopery stopped after")) << r.output;
    } else {
      // "error line" is the start of both the singular and the plural wording, so either would be
      // caught.
      EXPECT_EQ(r.output.find("error line"), std::string::npos) << r.output;
    }
  }
}

TEST(CommandLine, VersionAndHelpSpeakPlainlyAndStopAtOnce) {
  const std::string dir = e2e::FreshDir("cli_help");
  // Both homes point into the fresh folder, so the paths in the help text can be foretold and a
  // folder made by mistake would show up there.
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + dir + "/data-home", "XDG_CONFIG_HOME=" + dir + "/config"};
  auto version = RunGame({"--version"}, env);
  EXPECT_EQ(version.exitCode, 0);
  // regex_match must cover the whole output, so a single extra line, such as a startup message,
  // fails the test.
  EXPECT_TRUE(std::regex_match(version.output, std::regex("Gloopery [0-9]+\\.[0-9]+\\.[0-9]+ \\([A-Za-z]+ build\\)\n")))
      << version.output;

  auto help = RunGame({"--help"}, env);
  EXPECT_EQ(help.exitCode, 0);
  const std::string& text = help.output;
  EXPECT_NE(text.find("Usage: gloopery [options]"), std::string::npos) << text;
  EXPECT_EQ(text.find(GLOOPERY_BINARY), std::string::npos) << "the program is gloopery, wherever it was started from";
  // Options in groups, each with its value named in words and no parser notation.
  for (const char* heading : {"\nWindow and start:\n", "\nFiles:\n", "\nTests and recordings:\n", "\nAbout:\n"})
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
  for (const char* notation : {"INT", "FLOAT", "TEXT:", "[0", " - 1]", "POSITIVE", "OPTIONS"})
    EXPECT_EQ(text.find(notation), std::string::npos) << notation << "\n" << text;
  for (const char* option : {"--scene NAME", "--fixed-dt SECONDS", "--record FILE", "--version", "--headless"})
    EXPECT_NE(text.find(option), std::string::npos) << option;
  // Every scene one can start in, a name with a blank quoted as the shell needs it.
  for (const char* scene : {"Splash", "MainMenu", "mainScene", "CreateSlime", "\"Picture Slime\"", "lab", "motion"})
    EXPECT_NE(text.find("\n  " + std::string(scene) + " "), std::string::npos) << scene;
  // Where this machine keeps the player's things: said, not made.
  EXPECT_NE(text.find(dir + "/data-home/gloopery\n"), std::string::npos) << text;
  EXPECT_NE(text.find(dir + "/config/gloopery/settings.toml"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(dir + "/data-home"));
  // The script steps in short.
  for (const char* step : {"press X Y", "tap NAME", "wait N frames", "wait scene NAME", "screenshot FILE", "quit"})
    EXPECT_NE(text.find(step), std::string::npos) << step;
}

TEST(CommandLine, EachRunBeginsItsLogWithTheVersionAndTheDate) {
  const std::string dir = e2e::FreshDir("cli_log_header");
  // Both runs name the same log file. The second must add to it, because the checks below look for
  // both headers in one text.
  for (int run = 0; run < 2; ++run) {
    auto r = RunGame({"--headless", "--frames", "2", "--fixed-dt", "0.02", "--data-dir", dir + "/data", "--log",
                      dir + "/run.log"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  const std::string log = e2e::ReadText(dir + "/run.log");
  const std::regex header("\\[Message\\] Gloopery [0-9.]+ \\([A-Za-z]+ build\\), run started "
                          "(20[0-9]{2}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9] [+-][0-9]{4})\n");
  std::smatch first;
  ASSERT_TRUE(std::regex_search(log, first, header)) << log;
  EXPECT_EQ(first.position(0), 0) << "the first line of the file";
  // The rest of the log starts one character into the first run's stop line, so a header found in
  // it can only belong to the second run.
  const std::string second = log.substr(log.find("Gloopery stopped after") + 1);
  std::smatch again;
  ASSERT_TRUE(std::regex_search(second, again, header)) << "the second run's own first line\n" << log;
  // No complete stop line may lie before that header. The first run's own does not count, since
  // the cut above removed its "[Message] G".
  EXPECT_EQ(second.substr(0, again.position(0)).find("[Message] Gloopery stopped"), std::string::npos);
}

TEST(CommandLine, ASecondCopyOnADataFolderInUseSaysSoAndStopsWithCodeThree) {
  const std::string dir = e2e::FreshDir("cli_second_copy");
  std::string holder;
  // The lock is taken in the test's own process and the game is started as another one, so the
  // process number in the refusal must be the test's.
  ASSERT_EQ(engine::FolderLock::Take(dir, &holder), engine::FolderLock::Result::Taken)
      << holder;  // this process is the running game
  auto r = RunGame({"--headless", "--frames", "2", "--data-dir", dir});
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find("the game is already running on the data folder " + dir + " (process " +
                          std::to_string(getpid()) + ")"),
            std::string::npos)
      << r.output;
  EXPECT_FALSE(std::filesystem::exists(dir + "/prefs.sqlite")) << "the second copy touched the store";
  engine::FolderLock::Release();
  // The same arguments succeed once the lock is released, which shows that the held lock alone
  // caused the refusal and that the refused run left nothing in the way.
  r = RunGame({"--headless", "--frames", "2", "--data-dir", dir});
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(CommandLine, ALockFileHoldingControlBytesIsQuotedEscaped) {
  const std::string dir = e2e::FreshDir("cli_lock_bytes");
  // Another program holds the lock and wrote this into the lock file.
  const int fd = ::open((dir + "/gloopery.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  // A flock lasts as long as its open file, so the descriptor has to stay open until the run is
  // over. LOCK_NB makes the call fail at once instead of waiting if the lock cannot be had.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  // The text starts like a process number, then goes on with a line break and an escape code. The
  // game must quote all of it, with the control bytes spelled out.
  const std::string planted = "77\n[Error] forged\x1b[2J";
  ASSERT_EQ(::write(fd, planted.data(), planted.size()), static_cast<ssize_t>(planted.size()));
  auto r = RunGame({"--headless", "--frames", "2", "--data-dir", dir});
  ::close(fd);
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find("77\\n[Error] forged\\x1B[2J"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("\n[Error] forged"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
}

// An unusable folder gives code 2, while a folder in use gives 3, so a caller can tell the two
// apart without reading the message.
TEST(CommandLine, ADataFolderThatCannotBeUsedSaysWhatIsWrongNotThatTheGameIsRunning) {
  const std::string dir = e2e::FreshDir("cli_bad_folder");
  const std::string notAFolder = dir + "/file";
  std::ofstream(notAFolder) << "x";
  const std::string linked = dir + "/linked", folderLock = dir + "/folder-lock";
  std::filesystem::create_directories(linked);
  // The link's target exists and can be opened, so the refusal must come from the lock file being
  // a link, not from a failed open.
  std::filesystem::create_symlink("/dev/null", linked + "/gloopery.lock");
  std::filesystem::create_directories(folderLock + "/gloopery.lock");
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string says;
  } cases[] = {
      {{"--data-dir", linked}, {}, "cannot use the data folder " + linked + ": its lock file gloopery.lock is a link"},
      {{"--data-dir", folderLock}, {}, "cannot use the data folder " + folderLock + ": its lock file gloopery.lock is a folder"},
      {{"--data-dir", notAFolder + "/data"}, {}, "cannot use the data folder " + notAFolder + "/data: Not a directory"},
      // The player's own data folder, under a data home that is a file.
      {{}, {"XDG_DATA_HOME=" + notAFolder}, "cannot use the data folder " + notAFolder + "/gloopery: Not a directory"},
  };
  for (const auto& c : cases) {
    // The last case adds no --data-dir, so the folder comes from XDG_DATA_HOME with "/gloopery"
    // appended, as its expected message shows.
    std::vector<std::string> args = {"--headless", "--frames", "2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = RunGame(args, c.env);
    EXPECT_EQ(r.exitCode, 2) << c.says << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("already running"), std::string::npos) << r.output;
  }
  // is_symlink looks at the link itself without following it, so a lock file that had replaced the
  // link would be noticed.
  EXPECT_TRUE(std::filesystem::is_symlink(linked + "/gloopery.lock")) << "the link was left as it was";
  EXPECT_TRUE(std::filesystem::is_directory(folderLock + "/gloopery.lock"));
}

TEST(CommandLine, ARunAskedToStopBySignalQuitsAsClosingTheWindowDoesSavingTheStoreAndSayingWhy) {
  const std::string dir = e2e::FreshDir("cli_signals");
  const std::string script = dir + "/long.txt";
  // The long wait keeps the script from finishing first, so the signal is what ends the run.
  std::ofstream(script) << "mark ready\nwait 600\n";
  const struct {
    int signal;
    const char* name;
    bool window;  // the window build, drawn off-screen
  } cases[] = {
      {SIGTERM, "SIGTERM", false}, {SIGINT, "SIGINT", false}, {SIGHUP, "SIGHUP", false},
      {SIGTERM, "SIGTERM", true},  {SIGHUP, "SIGHUP", true},
  };
  for (const auto& c : cases) {
    // SIGTERM and SIGHUP each come twice, so the window runs get their own folders. Otherwise a
    // store left by an earlier case could satisfy the checks below.
    const std::string data = dir + "/" + c.name + (c.window ? "-window" : "");
    std::vector<std::string> args = {"--data-dir", data, "--script", script, "--scene", "mainScene"};
    if (!c.window) args.insert(args.begin(), "--headless");
    e2e::RunningGame game(args, {"SDL_VIDEODRIVER=offscreen"});
    // The signal is sent only after the script's first mark appears, when the game is past its
    // startup and running steps.
    ASSERT_TRUE(game.WaitForOutput("Script: mark ready", std::chrono::seconds(120))) << c.name;
    game.Signal(c.signal);
    const auto r = game.Finish();
    // A process killed by a signal's default action has no normal exit status, so code 0 means the
    // game caught the signal and shut down itself.
    EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
    EXPECT_NE(r.output.find(std::string("quitting: asked to stop by ") + c.name), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Gloopery stopped after"), std::string::npos) << r.output;
    // The store was closed in order: committed, its write-ahead log folded in and gone.
    EXPECT_TRUE(std::filesystem::exists(data + "/prefs.sqlite")) << c.name;
    // SQLite deletes the write-ahead log when the last connection closes properly, so a file left
    // here means the process ended with the store still open.
    EXPECT_FALSE(std::filesystem::exists(data + "/prefs.sqlite-wal")) << c.name << ": the store was not closed";
  }
}

// Bad settings are reported but do not stop the game, unlike a bad script: each case still exits
// with 0.
TEST(CommandLine, ABrokenOrUnreadableSettingsFileIsNamedAndTheGameStillRuns) {
  std::string dir = e2e::FreshDir("cli_settings");
  std::string settings = dir + "/settings.toml";
  std::ofstream(settings) << "[mail]\nhost = \n";
  std::string pipe = dir + "/pipe.toml";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string loop = dir + "/loop.toml";
  std::filesystem::create_symlink("loop.toml", loop);
  // The name comes to 305 characters with its ending, above the 255 that common Linux file systems
  // allow, so opening it fails because of its length.
  const std::string tooLong = dir + "/" + std::string(300, 's') + ".toml";
  const struct {
    std::string file;
    std::string says;
  } cases[] = {
      {settings, "Settings: file " + settings + " line 2"},
      {pipe, "Settings: file " + pipe + ": cannot read the settings file, it is not a plain file"},
      {dir, "Settings: file " + dir + ": cannot read the settings file, it is not a plain file"},
      {loop, "Settings: file " + loop + ": cannot open the settings file: Too many levels of symbolic links"},
      {tooLong, "Settings: file " + tooLong + ": cannot open the settings file: File name too long"},
      {dir + "/missing.toml", "Settings: file " + dir + "/missing.toml does not exist"},
  };
  for (const auto& c : cases) {
    auto r = RunGame({"--headless", "--frames", "2", "--data-dir", dir + "/data", "--settings", c.file});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the game starts with the default settings"), std::string::npos) << r.output;
    // The inner search finds the first "Settings:" and the outer one starts a character later, so
    // any second message with that prefix fails the test.
    EXPECT_EQ(r.output.find("Settings:", r.output.find("Settings:") + 1), std::string::npos)
        << "said once, as one thing:\n" << r.output;
  }
}

}  // namespace
