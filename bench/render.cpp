// Frame time of the GL renderer at 540 x 960 (off-screen, SDL_VIDEODRIVER=offscreen): a lit,
// textured, decorated slime body of about 10k or 40k vertices whose vertices change every
// frame, so the dynamic vertex buffer is filled again each time. Each iteration moves the
// vertices, recomputes normals, draws the frame and reads it back (which waits for the GPU
// to finish, so the time is the whole frame's).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "engine/Backend.h"
#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/body/BlobMesh.h"
#include "scenes/art/GeneratedArt.h"

namespace {

struct RenderScene {
  bool ok = false;
  engine::Scene* scene = nullptr;
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<glm::vec3> rest;
};

bool OpenBackend() {
  static bool opened = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    RegisterGeneratedArt();
    engine::WindowOptions options;
    options.hidden = true;
    auto backend = engine::CreateSdlBackend(options);
    if (!backend) return false;
    engine::Runtime::Get().SetBackend(std::move(backend));
    return true;
  }();
  return opened;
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

}  // namespace

BENCHMARK_MAIN();
