// Gloopery: the command line, the settings, window or headless, and the frame loop.

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/core/EscapeControlBytes.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Platform.h"
#include "engine/core/Log.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/script/InputRecorder.h"
#include "engine/script/Script.h"
#include "engine/store/Settings.h"
#include "engine/core/Time.h"
#include "scenes/BuildList.h"
#include "scenes/GameStart.h"

namespace {

// Documented in the README: 1 a script whose steps logged errors, 2 a bad command line or a
// data folder that cannot be used, 3 a data folder another copy is using.
constexpr int kExitScriptErrors = 1;
constexpr int kExitFolderInUse = 3;

// "2024-05-01 14:03:07 +0200".
std::string LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local) ? text : "(no clock)";
}

// The comment lines a recording begins with: what it is and how it is replayed.
std::string RecordingHeader(const app::Options& o, const std::string& startScene) {
  std::string replay = "gloopery --script " + o.record;
  replay += o.fixedDt > 0.0 ? fmt::format(" --fixed-dt {}", o.fixedDt) : " --fixed-dt (the average step at the end)";
  replay += fmt::format(" --width {} --height {}", o.width, o.height);
  if (!o.scene.empty()) replay += " --scene \"" + o.scene + "\"";
  for (const auto& [flag, value] : {std::pair<const char*, const std::string&>{"--host", o.host},
                                    {"--settings", o.settings},
                                    {"--camera-picture", o.cameraPicture},
                                    {"--gallery-pick", o.galleryPick}})
    if (!value.empty()) replay += fmt::format(" {} \"{}\"", flag, value);
  return fmt::format(
      "# {}: the input of a run recorded {}, starting in \"{}\".\n"
      "# Points are window pixels from the top left; waits are frames.\n"
      "# Replay it over a copy of the data folder as the run found it:\n"
      "#   {} --data-dir COPY\n",
      app::VersionLine(), LocalDateTime(), startScene, engine::EscapeControlBytes(replay));
}

// The game's text files: installed beside the binary (<prefix>/share/gloopery) when they are
// there; else the source folder of a development build; else the copies built into the binary.
void UseInstalledAssets() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "gloopery";
  if (std::filesystem::exists(installed / "lang.txt", ec)) engine::Resources::SetAssetFolder(installed.string());
}

// The data folder, made when missing. False, with the reason, when it cannot be.
bool UsableFolder(const std::string& folder, std::string& why) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec && !std::filesystem::is_directory(folder, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) why = ec.message();
  return !ec;
}

bool HasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) return true;  // the caller chose (offscreen renders without a display)
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

std::unique_ptr<engine::Backend> MakeBackend(const app::Options& o, bool& demo) {
  demo = false;
  if (o.headless) return engine::CreateNullBackend(o.width, o.height);
  engine::WindowOptions window;
  window.width = o.width;
  window.height = o.height;
  window.fullscreen = o.fullscreen;
  // A scripted run at a fixed step is a test or a recording: it runs as fast as it can.
  window.paced = !(o.fixedDt > 0.0f && !o.script.empty());
  if (!HasDisplay()) {
    if (o.screenshot.empty() && o.script.empty() && o.frames == 0) {
      demo = true;
      return engine::CreateNullBackend(o.width, o.height);
    }
    // No display, but pictures were asked for: draw off-screen with the real renderer.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window.hidden = true;
  }
  if (auto backend = engine::CreateSdlBackend(window)) return backend;
  engine::Log::Warning("No window could be made; running headless");
  return engine::CreateNullBackend(o.width, o.height);
}

}  // namespace

int main(int argc, char** argv) {
  // This build's platform (this computer's camera, gallery, share, opener, mail and folders;
  // the browser's in the web build), before anything asks (--help names the data folder).
  engine::InstallBuildPlatform();
  // First, so --help can say where the string table is read from.
  UseInstalledAssets();
  int exitCode = 0;
  auto options = app::ParseCommandLine(argc, argv, exitCode);
  if (!options) return exitCode;
  app::Options o = *options;

  engine::Log::MarkMainThread();
  // Before the window opens, so that the window build and the headless one quit alike.
  engine::Application::QuitOnStopSignals();
  if (!o.log.empty()) {
    if (!engine::Log::SetLogFile(o.log)) {
      std::cerr << "gloopery: --log: cannot write " << o.log << "\n";
      return 2;
    }
    // The log file is appended to: each run says where it begins.
    engine::Log::Message(app::VersionLine() + ", run started " + LocalDateTime());
  }
  // A file the player named is worth a word when it is not there.
  engine::Settings::Load(o.settings.empty() ? engine::Settings::DefaultPath() : o.settings, !o.settings.empty());

  if (!o.cameraPicture.empty()) engine::Settings::Set("camera.picture", o.cameraPicture);
  if (!o.galleryPick.empty()) engine::Settings::Set("gallery.pick", o.galleryPick);
  if (!o.dataDir.empty()) {
    engine::Application::SetPersistentDataPath(o.dataDir);
    // Scripted and test runs never write into the player's own pictures folder either.
    engine::Application::SetPicturesPath(o.dataDir + "/Pictures");
  }
  const std::string& dataFolder = engine::Application::persistentDataPath();
  if (std::string why; !UsableFolder(dataFolder, why)) {
    std::cerr << "gloopery: cannot use the data folder " << engine::EscapeControlBytes(dataFolder) << ": " << why
              << "; give another with --data-dir\n";
    return 2;
  }

  // One running game per data folder, or two copies would overwrite each other's coins.
  std::string why;
  switch (engine::FolderLock::Take(dataFolder, &why)) {
    case engine::FolderLock::Result::Taken: break;
    case engine::FolderLock::Result::InUse:
      std::cerr << "gloopery: the game is already running on the data folder "
                << engine::EscapeControlBytes(dataFolder) << " (" << why
                << "); close it first, or give this one another --data-dir\n";
      return kExitFolderInUse;
    case engine::FolderLock::Result::Unusable:
      std::cerr << "gloopery: cannot use the data folder " << engine::EscapeControlBytes(dataFolder) << ": " << why
                << "; remove it, or give another folder with --data-dir\n";
      return 2;
  }

  std::shared_ptr<engine::InputScript> script;
  if (!o.script.empty()) {
    std::string error;
    auto parsed = engine::InputScript::LoadFile(o.script, &error);
    if (!parsed) {
      std::cerr << "gloopery: --script: " << error << "\n";
      return 2;
    }
    script = std::make_shared<engine::InputScript>(std::move(*parsed));
    for (const engine::ScriptStep& step : script->steps())
      if (o.headless && step.kind == engine::ScriptStep::Kind::Screenshot) {
        std::cerr << "gloopery: --script: " << engine::EscapeControlBytes(o.script) << ":" << step.line
                  << ": a screenshot step needs a renderer and --headless draws nothing: leave --headless out "
                     "(with no display the frame is drawn off-screen)\n";
        return 2;
      }
  }

  scenes::RegisterBuildList();
  std::string startScene = o.scene.empty() ? engine::SceneManager::NameOf(0) : o.scene;
  if (engine::SceneManager::BuildIndexOf(startScene) < 0) {
    std::cerr << "gloopery: --scene: no scene named '" << engine::EscapeControlBytes(startScene) << "'. Scenes:";
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i)
      std::cerr << " \"" << engine::SceneManager::NameOf(i) << "\"";
    std::cerr << "\n";
    return 2;
  }

  scenes::StartOptions start;
  start.hostFacts = o.host;
  start.developmentStart = !o.scene.empty();
  start.systemLanguage = engine::SystemInfo::language();
  if (std::string error; !scenes::StartGameServices(start, &error)) {
    std::cerr << "gloopery: --host: " << error << "\n";
    return 2;
  }

  engine::Runtime& runtime = engine::Runtime::Get();
  bool demo = false;
  runtime.SetBackend(MakeBackend(o, demo));
  if (demo) {
    std::cerr << "gloopery: no display found: running the headless demo (10 seconds of game time, nothing "
                 "drawn). Start it on a desktop for the window.\n";
    if (o.frames == 0) o.frames = 600;
    if (o.fixedDt == 0.0) o.fixedDt = 1.0 / 60.0;
  }
  runtime.SetFixedStep(o.fixedDt);
  engine::Log::Message("Gloopery " + engine::Application::version() + " on the " + runtime.backend().name() +
                       " backend, data in " + engine::Application::persistentDataPath());

  // Scripted runs are checked by their log: say which scenes they went through.
  engine::SceneManager::OnSceneLoaded([](engine::Scene& scene) {
    engine::Log::Message("Scene \"" + scene.name() + "\" loaded");
  });
  if (script) engine::RunScript(script, true);
  if (!o.record.empty()) {
    if (std::string error; !engine::InputRecorder::Start(o.record, RecordingHeader(o, startScene), &error)) {
      std::cerr << "gloopery: --record: " << engine::EscapeControlBytes(error) << "\n";
      return 2;
    }
  }
  if (!o.screenshot.empty()) {
    // The last frame: the frame limit, the script's end, or a quit asked for this frame.
    long long frames = o.frames;
    std::string path = o.screenshot;
    runtime.AddFrameStartHook([frames, path, &runtime] {
      static bool taken = false;
      if (taken) return;
      if ((frames > 0 && engine::Time::frameCount() == frames) || engine::Application::quitRequested()) {
        taken = true;
        runtime.RequestScreenshot(path);
      }
    });
  }

  engine::SceneManager::LoadSceneNow(startScene);
  const auto started = std::chrono::steady_clock::now();
  // On the desktop the loop runs inside this call; in a browser the page's refresh calls each
  // frame, this returns at once and the end comes later.
  auto runExit = std::make_shared<int>(0);
  runtime.RunThen(o.frames, [started, &runtime, script, runExit, record = o.record,
                             scriptPath = o.script](long long) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (engine::InputRecorder::recording()) {
      engine::InputRecorder::Stop();
      engine::Log::Message("Record: this run's input is in " + engine::EscapeControlBytes(record));
    }
    runtime.Shutdown();
    const auto frames = engine::Time::frameCount();
    engine::Log::Message(fmt::format("Gloopery stopped after {} frames ({:.1f} frames a second)", frames,
                                     seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0));
    // A script that went wrong is a failed run, whatever the game did meanwhile.
    if (script && script->errorCount() > 0) {
      const int errors = script->errorCount();
      engine::Log::Warning(fmt::format("Script: {} had {} error line{} (above); the run ends with exit code 1",
                                       engine::EscapeControlBytes(scriptPath), errors, errors == 1 ? "" : "s"));
      *runExit = kExitScriptErrors;
    }
  });
  return *runExit;
}
