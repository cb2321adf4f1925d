/*
 * Turns argv into an Options value, or prints help, version or a refusal and leaves the exit code
 * to the caller. One table of options drives both the help text and the binding of flags to
 * variables, so the two list the same flags. Parsing runs in stages: CLI11 splits the arguments
 * into switches and texts, then --help and --version are answered, then the numeric texts are
 * checked and converted, and last come the combinations that contradict each other. The first
 * failure ends the run with exit code 2.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/EscapeControlBytes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/store/Settings.h"
#include "scenes/BuildList.h"

#ifndef GLOOPERY_BUILD_TYPE
// Used when the build defines no type; --version then ends in "(unknown build)".
#define GLOOPERY_BUILD_TYPE "unknown"
#endif

namespace app {
namespace {

// The options as --help shows them, in groups; ParseCommandLine binds each flag.
struct OptionLine {
  // Rows of one group must stand together: HelpText prints a heading whenever this differs from
  // the row before.
  std::string_view group;
  std::string_view flag;
  // Empty for a switch. It shapes the help text only; whether a flag takes a value is decided by
  // the maps in ParseCommandLine.
  std::string_view argument;
  std::string_view text;
};
constexpr OptionLine kOptionLines[] = {
    {"Window and start", "--scene", "NAME", "start in this scene (see Scenes below); skips the health notice"},
    {"Window and start", "--width", "PIXELS", "window width, 64 to 8192 (540 unless given)"},
    {"Window and start", "--height", "PIXELS", "window height, 64 to 8192 (960 unless given)"},
    {"Window and start", "--fullscreen", "", "fill the screen with the window (F11 switches back and forth)"},
    {"Window and start", "--host", "FACTS", "attach the development host, e.g. channel=vivo,age=17,reward=true"},
    {"Files", "--data-dir", "DIR", "keep the slimes, coins and shared pictures in DIR instead"},
    {"Files", "--settings", "FILE", "read this settings file instead of the usual one"},
    {"Files", "--log", "FILE", "also write the log to FILE (appended; each run begins with the version and date)"},
    {"Tests and recordings", "--headless", "", "no window, no sound device, nothing drawn"},
    {"Tests and recordings", "--frames", "N", "stop after N frames"},
    {"Tests and recordings", "--fixed-dt", "SECONDS", "every frame advances exactly this long (0.0001 to 1)"},
    {"Tests and recordings", "--script", "FILE", "play the steps of FILE (below); the run ends with them"},
    {"Tests and recordings", "--record", "FILE", "write this run's input to FILE as a script to replay"},
    {"Tests and recordings", "--screenshot", "FILE", "write the run's last frame to FILE as PNG (not with --headless)"},
    {"Tests and recordings", "--camera-picture", "FILE", "the camera takes this picture (a stand-in camera)"},
    {"Tests and recordings", "--gallery-pick", "FILE", "the gallery answers every pick with this picture"},
    {"About", "--help", "", "show this and stop"},
    {"About", "--version", "", "show the name, version and build type and stop"},
};

// The script steps in short (the README has them in full).
constexpr std::pair<std::string_view, std::string_view> kScriptSteps[] = {
    {"press X Y, move X Y, release", "the primary pointer; points are pixels from the top left"},
    {"drag X1 Y1 X2 Y2 SECONDS", "press, move along the line, release"},
    {"tap NAME", "press and release on the named object"},
    {"key NAME, key down/up NAME", "a key: Escape, Space, Return, A, Num1, F5..."},
    {"type TEXT, type \"TEXT\"", "type into the focused field (quoted: keeps spaces and #)"},
    {"touch down/move/up ID X Y", "a further finger (the first one is the pointer)"},
    {"wheel N", "turn the wheel N notches (+ up, - down)"},
    {"wait SECONDS, wait N frames", "wait game time, or frames"},
    {"wait scene NAME", "wait until NAME is the scene (at most 120 s)"},
    {"load SCENE", "load a scene"},
    {"screenshot FILE", "write the frame as it is at this step (needs a renderer)"},
    {"mark TEXT, quit", "a line in the log; stop the run"},
};

std::string HelpText() {
  std::string out = fmt::format(
      "{} {}: make soft slimes and squish them.\n\nUsage: gloopery [options]\n", engine::Application::productName(),
      engine::Application::version());
  // Starts empty and so differs from the first row's group, which gives the first heading.
  std::string_view group;
  for (const OptionLine& line : kOptionLines) {
    if (line.group != group) {
      group = line.group;
      out += fmt::format("\n{}:\n", group);
    }
    // "--width" with "PIXELS" becomes "--width PIXELS", 14 characters, padded to 24 so that the
    // descriptions line up.
    const std::string left = line.argument.empty() ? std::string(line.flag) : fmt::format("{} {}", line.flag, line.argument);
    out += fmt::format("  {:<24} {}\n", left, line.text);
  }
  out += "\nScenes (--scene NAME):\n";
  // The scene list below is read from the build list, so the scenes are registered first; main
  // registers them only after the command line is parsed.
  scenes::RegisterBuildList();
  std::string development;
  for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) {
    const std::string name = engine::SceneManager::NameOf(i);
    // A name with a space is shown in quotes, the way a shell needs it typed to pass it as one
    // argument.
    const std::string line = fmt::format("  {:<24} {}\n", name.find(' ') == std::string::npos ? name : "\"" + name + "\"",
                                         scenes::SceneSummary(name));
    (scenes::IsDevelopmentScene(name) ? development : out) += line;
  }
  // Held back until the loop ends, so these scenes follow the others wherever they stand in the
  // build list.
  if (!development.empty()) out += "Development scenes (with --scene only):\n" + development;
  // With an error code is_regular_file reports failure as false instead of throwing, so a missing
  // or unreadable path shows the built-in copy.
  std::error_code ec;
  const std::string table = engine::Resources::assetFolder() + "/lang.txt";
  // These are the defaults: --help ends the run before main applies --data-dir or --settings.
  out += fmt::format("\nOn this machine:\n  {:<24} {}\n  {:<24} {}\n  {:<24} {}\n", "data folder",
                     engine::Application::defaultPersistentDataPath(), "settings file",
                     engine::Settings::DefaultPath() + " (none there: the defaults)", "string table",
                     std::filesystem::is_regular_file(table, ec) ? table : "the copy built into the game");
  out += "\nScript steps (--script FILE: one a line, # starts a comment):\n";
  for (const auto& [step, text] : kScriptSteps) out += fmt::format("  {:<30} {}\n", step, text);
  // Codes 1 and 3 are returned by main, from its own constants; keep this text in step with them.
  out += "\nExit codes: 0 done; 1 the script had errors; 2 a bad command line; 3 another copy uses the data folder.\n";
  return out;
}

// A whole number written in decimal digits only ("0x10" and "1e3" are refused, not read as
// 16 and 1000), within [low, high].
bool ParseWhole(const std::string& text, long long low, long long high, long long& out) {
  long long value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no leading space and takes no plus sign. For "0x10" it reads 0 and stops at
  // the x, so stop differs from end; a number too big for long long sets ec.
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || stop != end || value < low || value > high) return false;
  out = value;
  return true;
}

// Like ParseWhole, writes `out` only on success, so a refused text leaves the default in place.
// The fixed format takes no exponent: "1e-2" stops at the e and is refused.
bool ParseSeconds(const std::string& text, double low, double high, double& out) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // from_chars accepts "nan", and a NaN passes both range comparisons because each is false;
  // isfinite is what refuses it.
  if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value) || value < low || value > high)
    return false;
  out = value;
  return true;
}

// Each value is checked here rather than by the parser, so a refusal says in words what is
// wanted.
bool CheckValues(const std::map<std::string_view, std::string*>& given, Options& o, std::string& why) {
  // The map is sorted by flag, so with several bad values the first in that order is reported:
  // --fixed-dt before --frames, whatever the order typed.
  for (const auto& [flag, text] : given) {
    // Empty text counts as not given, and the default in Options stays.
    if (text->empty()) continue;
    const std::string shown = "'" + *text + "'";
    const std::string name(flag);
    long long whole = 0;
    if (flag == "--frames") {
      if (!ParseWhole(*text, 1, 1'000'000'000'000LL, whole)) {
        why = "--frames " + shown + ": the frame count is a whole number from 1 up";
        return false;
      }
      o.frames = whole;
    } else if (flag == "--fixed-dt") {
      if (!ParseSeconds(*text, 0.0001, 1.0, o.fixedDt)) {
        why = "--fixed-dt " + shown + ": the frame step is a number of seconds from 0.0001 to 1, such as 0.0166667";
        return false;
      }
    } else if (flag == "--width" || flag == "--height") {
      if (!ParseWhole(*text, 64, 8192, whole)) {
        why = name + " " + shown + ": the window size is a whole number of pixels from 64 to 8192";
        return false;
      }
      (flag == "--width" ? o.width : o.height) = static_cast<int>(whole);
    }
  }
  return true;
}

}  // namespace

std::string VersionLine() {
  return fmt::format("{} {} ({} build)", engine::Application::productName(), engine::Application::version(),
                     GLOOPERY_BUILD_TYPE);
}

std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode) {
  Options o;
  // Numbers are taken as text and checked in CheckValues.
  std::string frames, fixedDt, width, height;
  bool help = false, version = false;
  CLI::App cli;
  // Called without a name this removes CLI11's own help flag. Otherwise "-h,--help" would clash
  // with it when added below, and help would arrive as a ParseError instead of setting `help`.
  cli.set_help_flag();
  // Both maps hold pointers into this function's locals and `o`; cli.parse writes through them, so
  // those variables must outlive it.
  const std::map<std::string_view, bool*> flags = {
      {"--help", &help}, {"--version", &version}, {"--headless", &o.headless}, {"--fullscreen", &o.fullscreen}};
  // The four numeric options point at local strings and reach `o` through CheckValues; the others
  // are written straight into `o`.
  const std::map<std::string_view, std::string*> values = {
      {"--frames", &frames},         {"--fixed-dt", &fixedDt},          {"--width", &width},
      {"--height", &height},         {"--data-dir", &o.dataDir},        {"--script", &o.script},
      {"--record", &o.record},       {"--scene", &o.scene},             {"--settings", &o.settings},
      {"--log", &o.log},             {"--screenshot", &o.screenshot},   {"--host", &o.host},
      {"--camera-picture", &o.cameraPicture}, {"--gallery-pick", &o.galleryPick},
  };
  for (const OptionLine& line : kOptionLines) {
    // The short form -h is added only here; the help text lists --help alone.
    const std::string name = line.flag == "--help" ? "-h,--help" : std::string(line.flag);
    if (auto flag = flags.find(line.flag); flag != flags.end())
      cli.add_flag(name, *flag->second);
    else
      cli.add_option(name, *values.at(line.flag));
  }
  // A refusal may quote what was typed, so control bytes are escaped before they reach the
  // terminal.
  auto refuse = [&exitCode](const std::string& why) -> std::optional<Options> {
    std::cerr << "gloopery: " << engine::EscapeControlBytes(why) << "\nRun gloopery --help for the options.\n";
    exitCode = 2;
    return std::nullopt;
  };
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return refuse(e.what());
  }
  // Answered before the values are checked: "--help --width 5" prints the help although 5 is out
  // of range. With both flags given, help wins.
  if (help || version) {
    std::cout << (help ? HelpText() : VersionLine() + "\n");
    exitCode = 0;
    return std::nullopt;
  }
  if (std::string why; !CheckValues(values, o, why)) return refuse(why);
  if (o.headless && !o.screenshot.empty())
    return refuse("--screenshot needs a renderer and --headless draws nothing: leave --headless out "
                  "(with no display the frame is drawn off-screen)");
  if (o.headless && o.fullscreen) return refuse("--fullscreen needs a window and --headless makes none");
  // The emptiness tests matter: with neither option given the two strings are equal, and an
  // ordinary run would be refused.
  if (!o.record.empty() && !o.script.empty() && o.record == o.script)
    return refuse("--record " + o.record + " would write over the --script it runs");
  // exitCode is left untouched on success; main reads it only when no options come back.
  return o;
}

}  // namespace app
