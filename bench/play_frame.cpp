// The game's own work in one frame of the play scene (and of the workshop) while the player
// drags across the slime, headless (null renderer and audio), so the figure is the game's and not the GPU's:
// ray tests, pushes, the deformer, the ripple, the coins and the interface.
//
//   taskset -c 2 build/release/bench_play_frame --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// BM_PlayFrameDragging: the pointer held and moving across the slime every frame.
// BM_PlayFrameAtRest: nothing touched (the ripple and the settling body only).
// BM_WorkshopFrameDragging: the same drag on the workshop's slime, its base just picked (it
// grows, then waits full-grown for a colour), whose collider follows the drawn surface.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/render/Renderers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/creation/MakeSlimes.h"
#include "scenes/BuildList.h"
#include "scenes/GameStart.h"
#include "support/QueueInput.h"

namespace {

// The run's data folder, removed at the end.
std::string gFolder;

bool OpenPlayScene() {
  static const bool started = [] {
    std::string folder = (std::filesystem::temp_directory_path() / "gloopery-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return false;
    gFolder = folder;
    engine::Runtime::Get().ResetForTests();
    engine::Runtime::Get().SetFixedStep(1.0f / 60.0f);
    engine::Application::SetPersistentDataPath(folder);
    scenes::RegisterBuildList();
    std::string error;
    return scenes::StartGameServices({.hostFacts = "", .developmentStart = true}, &error);
  }();
  if (!started) return false;
  engine::SceneManager::LoadSceneNow("Scene");
  for (int i = 0; i < 5; ++i) engine::Runtime::Get().Step();
  return engine::Camera::main() != nullptr;
}

void Pointer(engine::InputEvent::Type type, glm::vec2 at) {
  support::QueuePointer(type, at);
}

// Where the slime's top shows on screen (pixels, origin bottom-left).
glm::vec2 SlimeOnScreen() {
  const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint({0.0f, 1.3f, 0.0f});
  return {p.x, p.y};
}

// The round lasts a minute (3,600 frames); the scene is opened again well before its end,
// outside the timed part, so every timed frame is one of a running round.
constexpr int kFramesPerRound = 3000;

void PressOnTheSlime(glm::vec2 at) {
  Pointer(engine::InputEvent::Type::PointerMove, at);
  engine::Runtime::Get().Step();
  Pointer(engine::InputEvent::Type::PointerDown, at);
  engine::Runtime::Get().Step();
}

void BM_PlayFrameDragging(benchmark::State& state) {
  if (!OpenPlayScene()) {
    state.SkipWithError("the play scene did not start");
    return;
  }
  const glm::vec2 centre = SlimeOnScreen();
  PressOnTheSlime(centre);
  float t = 0.0f;
  int frames = 0;
  for (auto _ : state) {
    if (++frames == kFramesPerRound) {
      state.PauseTiming();
      OpenPlayScene();
      PressOnTheSlime(centre);
      frames = 0;
      state.ResumeTiming();
    }
    // A slow circle over the slime's top, about a finger's width across.
    t += 1.0f / 60.0f;
    Pointer(engine::InputEvent::Type::PointerMove, centre + 40.0f * glm::vec2(std::cos(2.0f * t), std::sin(2.0f * t)));
    engine::Runtime::Get().Step();
  }
  Pointer(engine::InputEvent::Type::PointerUp, centre);
  engine::Runtime::Get().Step();
}

bool OpenWorkshopWithABase() {
  if (!OpenPlayScene()) return false;
  engine::SceneManager::LoadSceneNow("CreateSlime");
  for (int i = 0; i < 5; ++i) engine::Runtime::Get().Step();
  auto* wizard = engine::FindObjectOfType<MakeSlimes>();
  if (!wizard) return false;
  wizard->ClickOnSlime(0);
  for (int i = 0; i < 5; ++i) engine::Runtime::Get().Step();
  return engine::Camera::main() != nullptr;
}

void BM_WorkshopFrameDragging(benchmark::State& state) {
  if (!OpenWorkshopWithABase()) {
    state.SkipWithError("the workshop did not start");
    return;
  }
  engine::GameObject* slime = engine::GameObject::Find("Slime", false);
  const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(slime->transform().position());
  const glm::vec2 centre{p.x, p.y};
  PressOnTheSlime(centre);
  float t = 0.0f;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    Pointer(engine::InputEvent::Type::PointerMove, centre + 40.0f * glm::vec2(std::cos(2.0f * t), std::sin(2.0f * t)));
    engine::Runtime::Get().Step();
  }
  Pointer(engine::InputEvent::Type::PointerUp, centre);
  engine::Runtime::Get().Step();
}

void BM_PlayFrameAtRest(benchmark::State& state) {
  if (!OpenPlayScene()) {
    state.SkipWithError("the play scene did not start");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    if (++frames == kFramesPerRound) {
      state.PauseTiming();
      OpenPlayScene();
      frames = 0;
      state.ResumeTiming();
    }
    engine::Runtime::Get().Step();
  }
}

BENCHMARK(BM_PlayFrameDragging)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PlayFrameAtRest)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_WorkshopFrameDragging)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  engine::PlayerPrefs::Close();
  if (!gFolder.empty()) std::filesystem::remove_all(gFolder);
  return 0;
}
