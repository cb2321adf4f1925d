#pragma once
// The game's command line.

#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  long long frames = 0;  // 0: until quit
  double fixedDt = 0.0;  // 0: real time
  std::string dataDir;
  std::string script;
  std::string record;  // where the run's input is written as a script
  std::string scene;
  std::string settings;
  std::string log;
  std::string screenshot;
  std::string host;
  std::string cameraPicture;  // the stand-in camera's picture
  std::string galleryPick;    // what the gallery's next pick answers with
  int width = 540;
  int height = 960;
  bool fullscreen = false;  // the window fills the screen (F11 switches back)
};

// Parses argv. --help and --version print their text to standard output and return none
// with `exitCode` 0; a bad command line prints the reason to standard error and returns none
// with `exitCode` 2.
std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode);

// "Gloopery 0.1.0 (RelWithDebInfo build)": what --version prints and each log begins with.
std::string VersionLine();

}  // namespace app
