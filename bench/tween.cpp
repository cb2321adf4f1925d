// Running tweens: one frame of the loop with 1,000 tweens on 1,000 interface and scene objects,
// against the same frame with the objects standing still (the tweens' own share is the
// difference). Null backend, fixed step, CPU time per frame.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Ui.h"

namespace {

void Populate(int count, bool tweening) {
  engine::Runtime::Get().ResetForTests();
  engine::Runtime::Get().SetFixedStep(1.0f / 60.0f);
  engine::Log::SetStderrEnabled(false);
  engine::Scene& scene = engine::SceneManager::GetActiveScene();
  engine::GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::RectTransform>();
  for (int i = 0; i < count; ++i) {
    // Half scene objects turning and moving, half interface elements sliding and fading.
    engine::GameObject* o = i % 2 ? scene.CreateObject("Thing") : canvas->CreateChild("Element");
    if (i % 2 == 0) {
      o->AddComponent<engine::RectTransform>();
      o->AddComponent<engine::Image>();
    }
    if (!tweening) continue;
    engine::TweenArgs args;
    args.x = 3.0f;
    args.y = 2.0f;
    args.time = 0.5f + 0.001f * i;
    args.easeType = engine::EaseType::EaseInOutBack;
    args.loopType = engine::LoopType::PingPong;
    if (i % 4 == 1) {
      engine::Tween::RotateTo(*o, args);
    } else if (i % 4 == 2) {
      engine::Tween::FadeTo(*o, 0.2f, args);
    } else {
      engine::Tween::MoveTo(*o, args);
    }
  }
  engine::Runtime::Get().Step();  // the drivers start
}

void BM_FrameWithTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Populate(count, state.range(1) != 0);
  for (auto _ : state) engine::Runtime::Get().Step();
  state.counters["objects"] = count;
  engine::Runtime::Get().ResetForTests();
}

}  // namespace

// Second argument: 1 = every object runs one tween (moves, turns and fades), 0 = the same objects
// standing still.
BENCHMARK(BM_FrameWithTweens)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
