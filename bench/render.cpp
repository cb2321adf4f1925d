// Frame time of the GL renderer at 540 x 960.
// RenderDeformingBody: a lit, textured, decorated slime body of about 10k or 40k vertices
// whose vertices change every frame, so the dynamic vertex buffer is filled again each time.
// Each iteration moves the vertices, recomputes normals, draws the frame and reads it back
// (which waits for the GPU to finish, so the time is the whole frame's).
// PlaySceneDragging: the play scene while the pointer drags across the slime, a whole frame
// each iteration (the game's own work, drawing, showing). Reports the median and the 95th
// percentile of the frame (argument 0: the GPU is waited for once a frame) and of each pass
// (argument 1: waited for after each pass, which costs some overlap; the frame figure of
// this run is not the one to quote).
//
// Off-screen by default (SDL_VIDEODRIVER=offscreen). In a real window, as a player has it:
//   taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x1024x24" env SDL_VIDEODRIVER=x11
//     build/release/bench_render --benchmark_filter=PlayScene --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/OffscreenWindow.h"
#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/input/Input.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/body/BlobMesh.h"
#include "render/PassTimes.h"
#include "scenes/BuildList.h"
#include "scenes/GameStart.h"
#include "scenes/art/GeneratedArt.h"
#include "support/QueueInput.h"

namespace {

struct RenderScene {
  bool ok = false;
  engine::Scene* scene = nullptr;
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<glm::vec3> rest;
};

bool OpenBackend() {
  static const bool artRegistered = (RegisterGeneratedArt(), true);
  return artRegistered && bench::OpenOffscreenWindow();
}

RenderScene Build(int level) {
  RenderScene r;
  if (!OpenBackend()) return r;
  engine::SceneManager::Reset();
  engine::Scene& scene = engine::SceneManager::GetActiveScene();
  engine::GameObject* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().localPosition = {0.0f, 2.2f, -4.0f};
  cam->transform().SetLocalEulerAngles({25.0f, 0.0f, 0.0f});
  cam->AddComponent<engine::Camera>();
  scene.CreateObject("Light")->AddComponent<engine::Light>()->transform().SetLocalEulerAngles({50.0f, 30.0f, 0.0f});

  body::BlobShape shape;
  shape.level = level;
  shape.radius = 1.3f;
  engine::GameObject* slime = scene.CreateObject("Slime");
  auto* filter = slime->AddComponent<engine::MeshFilter>();
  filter->sharedMesh = body::MakeBlobMesh(shape);
  auto decoration = std::make_shared<engine::Material>();
  decoration->mainTexture = engine::Resources::LoadTexture("decoration/1");
  decoration->blend = engine::BlendMode::Alpha;
  auto surface = std::make_shared<engine::Material>();
  surface->mainTexture = engine::Resources::LoadTexture("body/Classic");
  surface->mainTextureScale = {8.0f, 5.0f};
  surface->color = {1.0f, 0.44f, 0.44f, 1.0f};
  slime->AddComponent<engine::MeshRenderer>()->sharedMaterials = {decoration, surface};
  r.mesh = filter->mesh();
  r.rest = r.mesh->vertices();
  r.scene = &scene;
  r.ok = true;
  return r;
}

void BM_RenderDeformingBody(benchmark::State& state) {
  RenderScene r = Build(static_cast<int>(state.range(0)));
  if (!r.ok) {
    state.SkipWithError("no OpenGL ES 3.0 context can be made here");
    return;
  }
  engine::Backend& backend = engine::Runtime::Get().backend();
  engine::Texture2D frame;
  float t = 0.0f;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    auto& v = r.mesh->MutableVertices();
    for (std::size_t i = 0; i < v.size(); ++i) {
      const glm::vec3 p = r.rest[i];
      v[i] = p * (1.0f + 0.04f * std::sin(4.0f * p.x + 3.0f * p.y + 6.0f * t));
    }
    r.mesh->RecalculateNormals();
    r.mesh->MarkChanged();
    backend.Render();
    backend.ReadPixels(frame);
    benchmark::DoNotOptimize(frame.pixels().data());
  }
  state.counters["vertices"] = static_cast<double>(r.rest.size());
  engine::SceneManager::Reset();
}

// Level 5: 10242 vertices, level 6: 40962.
BENCHMARK(BM_RenderDeformingBody)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(std::clamp(fraction * static_cast<double>(values.size()), 0.0,
                                                      static_cast<double>(values.size() - 1)));
  return values[at];
}

void BM_PlaySceneDragging(benchmark::State& state) {
  const bool perPass = state.range(0) == 1;
  if (!OpenBackend()) {
    state.SkipWithError("no OpenGL ES 3.0 context can be made here");
    return;
  }
  static bool started = [] {
    const std::string data = (std::filesystem::temp_directory_path() / "gloopery-bench-render").string();
    std::filesystem::create_directories(data);
    engine::Application::SetPersistentDataPath(data);
    engine::Application::SetPicturesPath(data + "/Pictures");
    scenes::RegisterBuildList();
    scenes::StartOptions options;
    options.developmentStart = true;
    return scenes::StartGameServices(options, nullptr);
  }();
  if (!started) {
    state.SkipWithError("the game's services do not start");
    return;
  }
  engine::Runtime& runtime = engine::Runtime::Get();
  runtime.SetFixedStep(1.0f / 60.0f);
  engine::SceneManager::LoadSceneNow("Scene");
  // Shaders are compiled and pictures uploaded in the first frames.
  for (int i = 0; i < 30; ++i) runtime.Step();
  // The slime sits at the middle of the screen, a little above it.
  const glm::vec2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.47f};
  support::QueuePointer(engine::InputEvent::Type::PointerDown, centre);
  runtime.Step();

  engine::PassTimes passes;
  passes.perPass = perPass;
  engine::PassTimes::Attached() = &passes;
  std::vector<double> frames;
  frames.reserve(4096);
  float t = 0.0f;
  for (auto _ : state) {
    // Back and forth across the slime, about a finger's speed.
    t += 1.0f / 60.0f;
    support::QueuePointer(engine::InputEvent::Type::PointerMove, centre + glm::vec2(std::sin(t * 2.6f) * 110.0f, std::sin(t * 1.7f) * 45.0f));
    const auto start = std::chrono::steady_clock::now();
    runtime.Step();
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  engine::PassTimes::Attached() = nullptr;
  state.counters["frame_median_ms"] = Percentile(frames, 0.5);
  state.counters["frame_p95_ms"] = Percentile(frames, 0.95);
  if (perPass)
    for (const auto& [name, times] : passes.passes) {
      std::string key = name;
      std::replace(key.begin(), key.end(), ' ', '_');
      state.counters[key + "_median"] = times.Percentile(0.5);
      state.counters[key + "_p95"] = times.Percentile(0.95);
    }
  support::QueuePointer(engine::InputEvent::Type::PointerUp, centre);
  runtime.Step();
}

// 0: whole frames; 1: the passes, each waited for.
BENCHMARK(BM_PlaySceneDragging)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
