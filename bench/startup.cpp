// Start-up: from starting the game's process to its first interactive frame of the title,
// as a whole process (wall time, one start per iteration).
//   TitleFirstFrame/headless   --scene MainMenu, headless, one frame: the cost of starting
//   TitleFirstFrame/window     the same in a window (needs a display; run under xvfb-run)
//   NormalRoadToTitle          a normal start through the splash and the health notice, at a
//                              fixed step as fast as it runs, until the title is active
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (fs::temp_directory_path() / "gloopery-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::ofstream(pattern + "/to-title.txt") << "wait scene MainMenu\nquit\n";
    return pattern;
  }();
  return folder;
}

// Runs the binary to its end; false when it failed.
bool Run(std::vector<std::string> args, const std::vector<std::string>& extraEnv) {
  args.insert(args.begin(), GLOOPERY_BINARY);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings(extraEnv);
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  const std::string data = Folder() + "/data";
  std::vector<std::string> all = args;
  all.insert(all.end(), {"--data-dir", data});
  for (auto _ : state) {
    if (!Run(all, env)) {
      state.SkipWithError("the game did not run to the title");
      return;
    }
  }
}

void BM_TitleFirstFrameHeadless(benchmark::State& state) {
  Measure(state, {"--headless", "--scene", "MainMenu", "--frames", "1"}, {"SDL_AUDIODRIVER=dummy"});
}

void BM_TitleFirstFrameWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  Measure(state, {"--scene", "MainMenu", "--frames", "1"}, {"SDL_AUDIODRIVER=dummy"});
}

void BM_NormalRoadToTitle(benchmark::State& state) {
  Measure(state, {"--headless", "--fixed-dt", "0.0166667", "--script", Folder() + "/to-title.txt"},
          {"SDL_AUDIODRIVER=dummy"});
}

}  // namespace

BENCHMARK(BM_TitleFirstFrameHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);
BENCHMARK(BM_TitleFirstFrameWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);
BENCHMARK(BM_NormalRoadToTitle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);
BENCHMARK_MAIN();
