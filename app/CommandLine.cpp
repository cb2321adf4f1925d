#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/core/EscapeControlBytes.h"

namespace app {

std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode) {
  Options o;
  CLI::App cli{"Gloopery: make soft slimes and squish them."};
  cli.add_flag("--headless", o.headless, "No window, no sound device: the null renderer");
  cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
  cli.add_option("--fixed-dt", o.fixedDt, "Advance every frame by exactly this many seconds")
      ->check(CLI::Range(0.0001f, 1.0f));
  cli.add_option("--data-dir", o.dataDir, "Use this folder instead of the player's data folder");
  // Checked when it is read, which says what is wrong with it (missing, a link loop, a pipe).
  cli.add_option("--script", o.script, "Run this input script; the run ends with it");
  cli.add_option("--scene", o.scene, "Start in this scene instead of the first one");
  cli.add_option("--settings", o.settings, "Read this settings file instead of the default one");
  cli.add_option("--log", o.log, "Also write the log to this file");
  cli.add_option("--screenshot", o.screenshot, "Write the last frame of the run as a PNG");
  cli.add_option("--host", o.host, "Attach the development host, e.g. channel=vivo,age=17,reward=true");
  cli.add_option("--camera-picture", o.cameraPicture, "The camera takes this picture file (a stand-in camera)");
  cli.add_option("--gallery-pick", o.galleryPick, "The gallery answers a pick with this file, without its picker");
  cli.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(64, 8192));
  cli.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(64, 8192));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    exitCode = cli.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    std::cerr << "gloopery: " << engine::EscapeControlBytes(e.what()) << "\nRun gloopery --help for the options.\n";
    exitCode = 2;
    return std::nullopt;
  }
  return o;
}

}  // namespace app
