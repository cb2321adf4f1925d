#pragma once
// Runs the game's binary as a child process and collects what it printed.

#include <chrono>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Texture2D;
}

namespace e2e {

struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

// Runs build/gloopery with these arguments (no shell) and the extra environment entries, which
// replace inherited ones of the same name; LC_ALL, LC_MESSAGES and LANG are not inherited
// (LANG is C.UTF-8 unless given).
RunResult RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// A run going on in the background, for a test that acts on the game while it runs. Ending
// the object without Finish kills the run.
class RunningGame {
 public:
  RunningGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
  ~RunningGame();
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  bool started() const { return pid_ > 0; }
  // Waits until the run has printed `text` (true), or has ended or the time is up (false).
  bool WaitForOutput(const std::string& text, std::chrono::seconds limit);
  void Signal(int signal) const;
  // Waits (bounded) for the run to end.
  RunResult Finish();

 private:
  int pid_ = -1;
  std::string outPath_;
};

// The whole file as text; empty when it cannot be read.
std::string ReadText(const std::string& path);

// A fresh empty folder under this test process's own temporary folder, which is removed with
// everything in it when the process ends (also after failed tests).
std::string FreshDir(const std::string& name);

// Average colour of the square of a screenshot around (x, y), `half` pixels each way,
// top-left origin.
glm::vec3 AverageAround(const engine::Texture2D& picture, int cx, int cy, int half);

}  // namespace e2e
