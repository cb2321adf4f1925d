/*
 * Starts the game binary as a child process for the end-to-end tests, collects what it prints and
 * reads its files and pictures. A RunningGame spawns the child in its constructor; a test may then
 * wait for output or send signals, and Finish reaps the child and gives its exit code and output,
 * which RunGame does in one call. The child's id is the shared state: it is above zero only while
 * there is a child to signal or reap. Output files and test folders lie in one temporary folder
 * for the process.
 */
#include "e2e/RunSupport.h"

#include "engine/render/Texture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <chrono>
#include <csignal>
#include <thread>

#include "support/TempFolder.h"

extern char** environ;

namespace e2e {

namespace {

const TempFolder& ProcessFolder() {
  static const TempFolder folder("gloopery-e2e-");
  return folder;
}

// A run that has not ended by then is stuck: it is killed, so the test fails instead of hanging.
constexpr auto kRunLimit = std::chrono::seconds(240);

// Polls every 20 ms instead of blocking, so the limit can be kept. An exit code comes back as it
// is, a death by signal as 128 plus its number, so a run killed at the limit gives 128 + 9 = 137;
// -1 means that waitpid failed.
int WaitBounded(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  int status = 0;
  for (;;) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      // This wait blocks, as the killed child must still be reaped and its status read for the
      // return value.
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

RunningGame::RunningGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  static int runs = 0;
  outPath_ = ProcessFolder() / ("run-" + std::to_string(++runs) + ".out");
  std::vector<std::string> argvStrings{GLOOPERY_BINARY};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  // These pointers lead into argvStrings, which must not change from here until the spawn; the
  // null pointer ends the list. envp is built from envStrings in the same way.
  std::vector<char*> argv;
  for (auto& a : argvStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The test's own entries replace the inherited ones of the same name. The desktop's
  // language is the runs' own too: none (the game as without a language) unless a test names one.
  auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e, key = name(entry);
    bool replaced = key == "LC_ALL" || key == "LC_MESSAGES" || key == "LANG";
    for (const auto& extra : env) replaced = replaced || name(extra) == key;
    if (!replaced) envStrings.push_back(entry);
  }
  bool langGiven = false;
  for (const auto& extra : env) {
    envStrings.push_back(extra);
    langGiven = langGiven || name(extra) == "LANG";
  }
  if (!langGiven) envStrings.emplace_back("LANG=C.UTF-8");
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output goes to the file first, then standard error is made a copy of it. The order
  // matters: both then write through one file offset and do not overwrite each other.
  posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  // pid_ is set only when the spawn succeeded, and the other methods test it before they touch the
  // child.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

// Ends a child that Finish has not reaped, so a test that returns early leaves no game running.
RunningGame::~RunningGame() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ec;
  std::filesystem::remove(outPath_, ec);
}

bool RunningGame::WaitForOutput(const std::string& text, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    if (ReadText(outPath_).find(text) != std::string::npos) return true;
    // Zeroed because waitid with WNOHANG also returns 0 while the child still runs; a process id
    // other than 0 then means it has ended.
    siginfo_t ended{};
    // Ended: looked at without reaping, so that Finish still reads its exit code.
    if (waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0)
      return ReadText(outPath_).find(text) != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void RunningGame::Signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

RunResult RunningGame::Finish() {
  RunResult result;
  if (pid_ <= 0) {
    result.output = "could not start the game binary";
    return result;
  }
  result.exitCode = WaitBounded(pid_);
  // The child is reaped and its id may be given to another process, so the destructor and Signal
  // must not use it again.
  pid_ = -1;
  result.output = ReadText(outPath_);
  return result;
}

RunResult RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  RunningGame game(args, env);
  return game.Finish();
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whatever an earlier call left under this name is deleted, so each folder a test needs at the
// same time must have its own name.
std::string FreshDir(const std::string& name) {
  const std::string dir = ProcessFolder() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Averages a square of 2 * half + 1 pixels a side, in channel values from 0 to 255: half 12 takes
// 25 x 25 = 625 pixels. half must not be negative, or nothing is summed and the division is by
// zero.
glm::vec3 AverageAround(const engine::Texture2D& picture, int cx, int cy, int half) {
  glm::vec3 sum{0.0f};
  int n = 0;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x) {
      const glm::u8vec4 p = picture.GetPixel(x, y);
      sum += glm::vec3(p.r, p.g, p.b);
      ++n;
    }
  return sum / static_cast<float>(n);
}

}  // namespace e2e
