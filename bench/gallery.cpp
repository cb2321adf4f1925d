// The gallery picker on a big pictures folder, in a real-time run (background work on its
// worker thread). GalleryOpen/N: what the frame that opens the picker pays on a folder of N
// pictures (the panel; the folder is listed in the background). GalleryTilesFrame/N: the
// frame that puts the list's tiles up once it has come (at most 2000). GalleryListing/N: the
// listing itself, as the worker runs it (N names read, the newest 2000 put in order).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/NativeGallery.h"
#include "engine/platform/Platform.h"
#include "platform/InGamePicker.h"
#include "engine/store/Settings.h"

namespace fs = std::filesystem;

namespace {

// A folder of `count` picture files (by their names: the picker never opens them to list
// them), made once per size and removed at the end of the run.
const std::string& FolderOf(int count) {
  static std::map<int, std::string> folders;
  static struct Cleanup {
    ~Cleanup() {
      std::error_code ec;
      for (const auto& [n, folder] : folders) fs::remove_all(folder, ec);
    }
  } cleanup;
  auto [it, made] = folders.try_emplace(count);
  if (made) {
    std::string pattern = (fs::temp_directory_path() / "gloopery-bench-gallery-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    for (int i = 0; i < count; ++i) std::ofstream(pattern + "/photo_" + std::to_string(100000 + i) + ".jpg") << "x";
    it->second = pattern;
  }
  return it->second;
}

void FreshRun(int count) {
  engine::Log::SetStderrEnabled(false);
  engine::Runtime::Get().ResetForTests();
  engine::InstallDesktopPlatform();  // the desktop's picker over its folder
  engine::Runtime::Get().SetFixedStep(0.0f);  // real time: the picker's work goes to its worker
  engine::NativeGallery::Reset();
  engine::Settings::Clear();
  engine::Settings::Set("gallery.folder", FolderOf(count));
  engine::SceneManager::GetActiveScene().CreateObject("Camera");
}

void Open() {
  engine::NativeGallery::GetImageFromGallery([](const engine::PickedImage&) {}, [](const std::string&) {}, 512);
}

void BM_GalleryOpen(benchmark::State& state) {
  FreshRun(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Open();
    state.PauseTiming();
    engine::NativeGallery::Cancel();
    engine::NativeGallery::WaitForBackgroundWork();
    engine::Runtime::Get().Step();
    state.ResumeTiming();
  }
  engine::NativeGallery::Reset();
}

void BM_GalleryTilesFrame(benchmark::State& state) {
  FreshRun(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    Open();
    engine::NativeGallery::WaitForBackgroundWork();
    state.ResumeTiming();
    engine::Runtime::Get().Step();
    state.PauseTiming();
    engine::NativeGallery::Cancel();
    engine::NativeGallery::WaitForBackgroundWork();
    engine::Runtime::Get().Step();
    state.ResumeTiming();
  }
  engine::NativeGallery::Reset();
}

void BM_GalleryListing(benchmark::State& state) {
  const std::string& folder = FolderOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::size_t found = 0;
    benchmark::DoNotOptimize(engine::platform::InGamePicker::ListPictures(folder, &found).size());
    benchmark::DoNotOptimize(found);
  }
}

}  // namespace

// Each iteration waits, untimed, for the folder to be listed: a few are enough.
BENCHMARK(BM_GalleryOpen)->Arg(5026)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryTilesFrame)->Arg(5026)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryListing)->Arg(5026)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
