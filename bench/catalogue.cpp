// The catalogue of the main scene.
// BuildCatalogue/N: the build itself (the slime file read, every header and row taken,
// every bowl filled) with N of the player's slimes in the real scene's list, in the one
// frame it happens in; the scene is built afresh, untimed, before each build.
// ListLayout/N: placing N rows of the built list for a scrolled position (the list's own
// work every frame), on the null backend.
// ScrolledListFrame/N: a whole frame of the main scene with the list open and N rows in it,
// scrolled a little every frame (game work, drawing and showing). Off-screen GL by default;
// real time and the main thread's CPU time are both reported, against a 16 ms frame. On
// llvmpipe the main thread's time includes the driver's work for each draw call.
// ScrolledListFrameHeadless/N: the same frame on the null backend, nothing drawn.
// MainSceneLongestFrame/N: the real main scene (its pool sized from the slime file) with N
// of the player's slimes in the file, on the null backend: the scene's load, the frames up
// to and through the build, the list opened and scrolled; reports the longest frame, the
// load's, the build's and the median scrolled frame, in ms of the main thread's CPU time (on a
// busy shared machine wall time mostly measures the other programs). A file over the game's cap is refused, so its
// sizes measure the refusal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <fstream>
#include <string>

#include "support/OffscreenWindow.h"
#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"
#include "game/catalogue/SelectionScrollView.h"
#include "game/data/SaveData.h"
#include "game/data/SlimeFileFormat.h"
#include "game/shell/mainMenuScript.h"
#include "scenes/BuildList.h"
#include "scenes/GameStart.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/main/MainScene.h"

namespace fs = std::filesystem;

namespace {

// The run's data folder, removed at the end.
std::string gFolder;

// A data folder of its own holding a slime file with `count` of the player's slimes.
void WriteSlimes(int count) {
  static const std::string folder = [] {
    std::string pattern = (fs::temp_directory_path() / "gloopery-bench-catalogue-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    gFolder = pattern;
    engine::Application::SetPersistentDataPath(pattern);
    engine::Application::SetPicturesPath(pattern + "/Pictures");
    return pattern;
  }();
  UserSlimes root;
  root.UserCreatedSlimes.emplace();
  for (int i = 0; i < count; ++i) {
    auto s = std::make_shared<UserSlimeData>();
    s->slimeName = "Slime " + std::to_string(i);
    s->colorCode = "A0C4FFFF";
    s->slimeType = static_cast<SlimeType>(i % 8);
    s->decorationItem = i % 7;
    root.UserCreatedSlimes->push_back(s);
  }
  root.SelectedSlime = root.UserCreatedSlimes->front();
  std::ofstream(folder + "/CharacterData.txt") << WriteSlimeFile(root);
  SaveData::dataPath = SaveData::DefaultPath();
}

int RowPoolFor(int slimes) { return (slimes + 1) / 2 + 16; }

void Quiet() {
  static bool done = [] {
    engine::Log::SetStderrEnabled(false);
    RegisterGeneratedArt();
    return true;
  }();
  (void)done;
}

SelectionScrollView* FreshMainScene(int slimes) {
  engine::SceneManager::Reset();
  engine::Scene& scene = engine::SceneManager::GetActiveScene();
  scenes::BuildMainScene(scene, RowPoolFor(slimes));
  for (const auto& root : scene.roots())
    if (auto* view = root->GetComponentInChildren<SelectionScrollView>(true)) return view;
  return nullptr;
}

void BM_BuildCatalogue(benchmark::State& state) {
  Quiet();
  const int slimes = static_cast<int>(state.range(0));
  WriteSlimes(slimes);
  for (auto _ : state) {
    state.PauseTiming();
    SelectionScrollView* view = FreshMainScene(slimes);
    state.ResumeTiming();
    view->CreatedBySlimes();
    view->CreatePreDefineSlimes();
    benchmark::DoNotOptimize(view->childIndex);
  }
  mainMenuScript::dataLoaded = false;
}

void BM_ListLayout(benchmark::State& state) {
  Quiet();
  const int rows = static_cast<int>(state.range(0));
  WriteSlimes(rows * 2);
  SelectionScrollView* view = FreshMainScene(rows * 2);
  view->CreatedBySlimes();
  view->CreatePreDefineSlimes();
  auto* list = view->gameObject().GetComponent<engine::ScrollList>();
  float position = 0.5f;
  for (auto _ : state) {
    position = position > 0.9f ? 0.1f : position + 0.01f;
    list->verticalNormalizedPosition = position;
    list->Layout();
  }
}

bool OpenWindow() { return bench::OpenOffscreenWindow(); }

// One timed frame, apart so that an instruction count can be limited to it:
//   valgrind --tool=callgrind --toggle-collect='*ScrolledFrame*' build/release/bench_catalogue
//       --benchmark_filter=ScrolledListFrame --benchmark_min_time=0
[[gnu::noinline]] void ScrolledFrame(engine::ScrollList& list, float& step) {
  if (list.verticalNormalizedPosition + step > 1.0f || list.verticalNormalizedPosition + step < 0.0f) step = -step;
  list.verticalNormalizedPosition += step;
  engine::Runtime::Get().Step();
}

void RunListFrames(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  WriteSlimes(rows * 2);
  engine::SceneManager::Reset();
  engine::SceneManager::AddToBuildList("mainScene", [rows](engine::Scene& scene) {
    scenes::BuildMainScene(scene, RowPoolFor(rows * 2));
  });
  engine::Runtime& runtime = engine::Runtime::Get();
  runtime.SetFixedStep(1.0f / 60.0f);
  engine::SceneManager::LoadSceneNow("mainScene");
  // The list is built behind the loading screen; then it is opened, and the first frames
  // upload the pictures.
  for (int i = 0; i < 60; ++i) runtime.Step();
  engine::GameObject* menu = engine::GameObject::Find("mainMenuScript", true);
  menu->SendMessage("ClickOnHomeButton");
  for (int i = 0; i < 10; ++i) runtime.Step();
  auto* list = engine::GameObject::Find("Slime List", true)->GetComponent<engine::ScrollList>();
  float step = 0.002f;
  for (auto _ : state) ScrolledFrame(*list, step);
}

void BM_ScrolledListFrame(benchmark::State& state) {
  Quiet();
  if (!OpenWindow()) {
    state.SkipWithError("no window (off-screen GL) on this machine");
    return;
  }
  RunListFrames(state);
}

// The same frame with nothing drawn (the null backend): the game's and the engine's own work.
void BM_ScrolledListFrameHeadless(benchmark::State& state) {
  Quiet();
  engine::Runtime::Get().SetBackend(engine::CreateNullBackend(540, 960));
  RunListFrames(state);
}

void BM_MainSceneLongestFrame(benchmark::State& state) {
  Quiet();
  engine::Runtime::Get().SetBackend(engine::CreateNullBackend(540, 960));
  const int slimes = static_cast<int>(state.range(0));
  WriteSlimes(slimes);
  double longest = 0.0, scrolled = 0.0, load = 0.0, build = 0.0;
  for (auto _ : state) {
    engine::SceneManager::Reset();
    engine::SceneManager::AddToBuildList("mainScene", [](engine::Scene& scene) { scenes::BuildMainScene(scene); });
    engine::Runtime& runtime = engine::Runtime::Get();
    runtime.SetFixedStep(1.0f / 60.0f);
    std::vector<double> frames;
    auto timed = [&frames](auto&& step) {
      auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
      };
      const double start = now();
      step();
      frames.push_back(now() - start);
    };
    timed([] { engine::SceneManager::LoadSceneNow("mainScene"); });
    for (int i = 0; i < 60; ++i) timed([&runtime] { runtime.Step(); });
    engine::GameObject::Find("mainMenuScript", true)->SendMessage("ClickOnHomeButton");
    auto* list = engine::GameObject::Find("Slime List", true)->GetComponent<engine::ScrollList>();
    float step = 0.002f;
    const std::size_t firstScrolled = frames.size() + 10;
    for (int i = 0; i < 70; ++i) timed([&] { ScrolledFrame(*list, step); });
    longest = *std::max_element(frames.begin(), frames.end());
    load = frames[0];
    build = *std::max_element(frames.begin() + 1, frames.begin() + 61);
    std::vector<double> tail(frames.begin() + static_cast<std::ptrdiff_t>(firstScrolled), frames.end());
    std::nth_element(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(tail.size() / 2), tail.end());
    scrolled = tail[tail.size() / 2];
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["scrolled_frame_ms"] = scrolled;
  state.counters["load_frame_ms"] = load;
  state.counters["build_frame_ms"] = build;
  mainMenuScript::dataLoaded = false;
}

}  // namespace

BENCHMARK(BM_MainSceneLongestFrame)
    ->Arg(10)
    ->Arg(10000)
    ->Arg(24000)
    ->Arg(100000)
    ->Arg(370000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildCatalogue)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListLayout)->Arg(500)->Unit(benchmark::kMicrosecond);
// 5,000 rows: the 10,000 slimes the catalogue promises at 60 frames a second.
BENCHMARK(BM_ScrolledListFrame)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
// After the drawn one: it takes the window's backend away.
BENCHMARK(BM_ScrolledListFrameHeadless)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (!gFolder.empty()) fs::remove_all(gFolder);
  return 0;
}
