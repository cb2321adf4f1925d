#pragma once
// Runs the game's binary as a child process and collects what it printed.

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

// Runs build/gloopery with these arguments (no shell) and the extra environment entries.
RunResult RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// The whole file as text; empty when it cannot be read.
std::string ReadText(const std::string& path);

// A fresh empty folder under this test process's own temporary folder, which is removed with
// everything in it when the process ends (also after failed tests).
std::string FreshDir(const std::string& name);

// Average colour of the square of a screenshot around (x, y), `half` pixels each way,
// top-left origin.
glm::vec3 AverageAround(const engine::Texture2D& picture, int cx, int cy, int half);

}  // namespace e2e
