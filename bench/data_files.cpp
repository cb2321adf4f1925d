// The slime file at 10, 1,000 and 10,000 slimes (text only, and the whole crash-safe save and
// load on disk), and one preference write with its commit.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/data/SaveData.h"
#include "game/data/SlimeFileFormat.h"

namespace fs = std::filesystem;

namespace {

UserSlimes RootWith(int count) {
  UserSlimes root;
  root.UserCreatedSlimes.emplace();
  for (int i = 0; i < count; ++i) {
    auto s = std::make_shared<UserSlimeData>();
    s->slimeName = "Slime number " + std::to_string(i);
    s->colorCode = "A0C4FFFF";
    s->slimeType = static_cast<SlimeType>(i % kSlimeTypeCount);
    s->decorationItem = i % 9;
    root.UserCreatedSlimes->push_back(s);
  }
  root.SelectedSlime = root.UserCreatedSlimes->front();
  return root;
}

// A data folder of its own, on the same file system as the real one would be.
const std::string& BenchFolder() {
  static const std::string folder = [] {
    std::string pattern = (fs::temp_directory_path() / "gloopery-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    engine::Application::SetPersistentDataPath(pattern);
    engine::Log::SetStderrEnabled(false);
    return pattern;
  }();
  return folder;
}

void BM_WriteText(benchmark::State& state) {
  const UserSlimes root = RootWith(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = WriteSlimeFile(root);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_ReadText(benchmark::State& state) {
  const std::string text = WriteSlimeFile(RootWith(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(ReadSlimeFile(text));
}

void BM_SaveSlimes(benchmark::State& state) {
  BenchFolder();
  const UserSlimes root = RootWith(static_cast<int>(state.range(0)));
  SaveData::SaveSlimes(root);
  for (auto _ : state) SaveData::SaveSlimes(root);
}

void BM_LoadSlimes(benchmark::State& state) {
  BenchFolder();
  SaveData::SaveSlimes(RootWith(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(SaveData::LoadSlimes());
}

void BM_PrefWriteAndCommit(benchmark::State& state) {
  engine::PlayerPrefs::Open(BenchFolder());
  int coins = 0;
  for (auto _ : state) {
    engine::PlayerPrefs::SetInt("coins", ++coins);
    if (!engine::PlayerPrefs::Commit()) state.SkipWithError("commit failed");
  }
  engine::PlayerPrefs::Close();
}

// What a frame that changes a key pays: the change and handing it to the store's thread. The
// fully synced commit runs on that thread, off the frame (BM_PrefWriteAndCommit is its cost).
void BM_PrefChangeOnTheFrame(benchmark::State& state) {
  engine::PlayerPrefs::Open(BenchFolder());
  int coins = 0;
  for (auto _ : state) {
    engine::PlayerPrefs::SetInt("coins", ++coins);
    engine::PlayerPrefs::CommitInBackground();
  }
  engine::PlayerPrefs::Close();
}

BENCHMARK(BM_WriteText)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadText)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSlimes)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadSlimes)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefWriteAndCommit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefChangeOnTheFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
