// The slime body's frame: the streaming kernel beside the plain vertex-at-a-time loop and
// beside one core's memory bandwidth, at the blob's four sizes.
//
//   build/<dir>/bench_deformer --benchmark_counters_tabular=true
//
// Every benchmark reports ns_per_vertex; allocs counts heap allocations inside the timed
// loop (a counting global operator new below), which must be 0 after set-up.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/render/Renderers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/body/BlobMesh.h"
#include "game/body/DeformerKernel.h"
#include "game/body/DeformerReference.h"
#include "game/body/MeshDeformer.h"
#include "support/KernelBody.h"

namespace {
std::atomic<long long> gAllocations{0};
}

// The replacements below pair malloc with free; once inlined, g++ takes them for the
// standard new and delete and warns of a mismatch that is not there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using body::DeformerArrays;
using body::DeformerKernel;
using body::DeformerReference;
using body::FrameOutput;
using body::SpringStep;
using body::VertexPush;

int LevelOf(long vertices) {
  for (int level = 0; level < 9; ++level)
    if (body::BlobVertexCount(level) == vertices) return level;
  return 5;
}

const body::BlobMeshData& Blob(long vertices) {
  static std::vector<std::unique_ptr<body::BlobMeshData>> cache(9);
  int level = LevelOf(vertices);
  if (!cache[level]) cache[level] = std::make_unique<body::BlobMeshData>(body::MakeBlobMeshData({.level = level}));
  return *cache[level];
}

const SpringStep kStep{20.0f, 5.0f, 0.02f, 1.0f};

// Two pushes a held pointer makes in a frame: towards a point just above the top.
std::vector<VertexPush> Pushes(const body::BlobMeshData& blob) {
  glm::vec3 top = blob.positions[0];
  return {VertexPush{top * 1.1f, -10.0f, 0.02f, 1.0f}, VertexPush{top * 1.12f, -10.0f, 0.02f, 1.0f}};
}

using Fast = bench::KernelBody;

struct Plain {
  DeformerReference ref;
  std::vector<float> interleaved;
  explicit Plain(const body::BlobMeshData& blob) {
    ref.Reset(blob.positions, blob.triangles);
    interleaved.assign(6 * blob.positions.size(), 0.0f);
  }
  FrameOutput out() { return {interleaved.data(), 6, interleaved.data() + 3, 6}; }
};

// ns_per_vertex is shown with an "s" suffix by the library; the number is nanoseconds.
void Report(benchmark::State& state, long vertices, long long allocationsBefore) {
  const double allocations = static_cast<double>(gAllocations.load() - allocationsBefore);
  state.counters["allocs"] = allocations;
  state.counters["ns_per_vertex"] = benchmark::Counter(static_cast<double>(vertices) * 1e-9,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_FastStep(benchmark::State& state) {
  Fast f(Blob(state.range(0)));
  auto a = f.arrays();
  long long before = gAllocations.load();
  for (auto _ : state) f.kernel.Step(a, kStep);
  Report(state, state.range(0), before);
}

void BM_PlainStep(benchmark::State& state) {
  Plain p(Blob(state.range(0)));
  long long before = gAllocations.load();
  for (auto _ : state) p.ref.Step(kStep);
  Report(state, state.range(0), before);
}

void BM_FastPush(benchmark::State& state) {
  const auto& blob = Blob(state.range(0));
  Fast f(blob);
  auto a = f.arrays();
  auto pushes = Pushes(blob);
  long long before = gAllocations.load();
  for (auto _ : state) f.kernel.Push(a, pushes.data(), 1);
  Report(state, state.range(0), before);
}

void BM_PlainPush(benchmark::State& state) {
  const auto& blob = Blob(state.range(0));
  Plain p(blob);
  auto pushes = Pushes(blob);
  long long before = gAllocations.load();
  for (auto _ : state) p.ref.Push(pushes[0]);
  Report(state, state.range(0), before);
}

void BM_FastNormals(benchmark::State& state) {
  Fast f(Blob(state.range(0)));
  auto a = f.arrays();
  std::vector<float> normals(3 * state.range(0));
  FrameOutput out{nullptr, 3, normals.data(), 3};
  long long before = gAllocations.load();
  for (auto _ : state) f.kernel.Normals(a, out);
  Report(state, state.range(0), before);
}

void BM_PlainNormals(benchmark::State& state) {
  Plain p(Blob(state.range(0)));
  long long before = gAllocations.load();
  for (auto _ : state) p.ref.RecalculateNormals();
  Report(state, state.range(0), before);
}

// Step, two pushes, normals, and the interleaved position + normal buffer filled.
void BM_FastFrame(benchmark::State& state) {
  const auto& blob = Blob(state.range(0));
  Fast f(blob);
  auto a = f.arrays();
  auto pushes = Pushes(blob);
  auto out = f.out();
  long long before = gAllocations.load();
  for (auto _ : state) f.kernel.Frame(a, nullptr, 0, kStep, pushes.data(), pushes.size(), out);
  Report(state, state.range(0), before);
}

void BM_PlainFrame(benchmark::State& state) {
  const auto& blob = Blob(state.range(0));
  Plain p(blob);
  auto pushes = Pushes(blob);
  auto out = p.out();
  long long before = gAllocations.load();
  for (auto _ : state) p.ref.Frame(nullptr, 0, kStep, pushes.data(), pushes.size(), out);
  Report(state, state.range(0), before);
}

// One core's memory bandwidth: a[i] = b[i] + s * c[i] over arrays far larger than the
// caches. Reported as bytes counted the usual way (two reads and one write per element).
void BM_Triad(benchmark::State& state) {
  const std::size_t n = 32u << 20;  // 128 MB per array
  std::vector<float> a(n, 0.0f), b(n, 1.0f), c(n, 2.0f);
  const float s = 3.0f;
  for (auto _ : state) {
    float* __restrict pa = a.data();
    const float* __restrict pb = b.data();
    const float* __restrict pc = c.data();
    for (std::size_t i = 0; i < n; ++i) pa[i] = pb[i] + s * pc[i];
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n * 12));
  // What a frame must move per vertex: rest position read (12), position and velocity read
  // and written (48), triangle indices read (about two triangles: 24), position and normal
  // written (24).
  state.counters["floor_ns_per_vertex_108B"] = benchmark::Counter(
      static_cast<double>(n) * 12.0 / 108.0 * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A long free decay after a dent: the spring step's cost per vertex late in the decay, when
// velocities have shrunk towards the denormal range, with and without flushing them.
// range(1): the frame at which 200 timed steps start; range(2): flush.
void BM_FastDecay(benchmark::State& state) {
  const auto& blob = Blob(state.range(0));
  const int start = static_cast<int>(state.range(1));
  double denormalShare = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    Fast f(blob);
    f.kernel.flushDenormals = state.range(2) != 0;
    auto a = f.arrays();
    auto pushes = Pushes(blob);
    for (int k = 0; k < 10; ++k) f.kernel.Frame(a, nullptr, 0, kStep, pushes.data(), pushes.size(), f.out());
    for (int k = 0; k < start; ++k) f.kernel.Step(a, kStep);
    std::size_t denormals = 0;
    for (std::size_t i = 0; i < blob.positions.size(); ++i)
      for (int k = 0; k < 3; ++k) denormals += std::fpclassify(f.velocities.Get(i)[k]) == FP_SUBNORMAL;
    denormalShare = static_cast<double>(denormals) / (3.0 * blob.positions.size());
    state.ResumeTiming();
    for (int k = 0; k < 200; ++k) f.kernel.Step(a, kStep);
  }
  state.counters["denormal_share"] = denormalShare;
  state.counters["ns_per_vertex"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * 200 * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The component itself through the engine's mesh: frame steps with two pushes, no
// allocation after its set-up.
void BM_MeshDeformerUpdate(benchmark::State& state) {
  engine::Runtime::Get().ResetForTests();
  engine::Runtime::Get().SetFixedStep(0.02f);
  engine::Runtime::Get().Step();
  auto& scene = engine::SceneManager::GetActiveScene();
  auto* slime = scene.CreateObject("slime");
  auto* filter = slime->AddComponent<engine::MeshFilter>();
  filter->sharedMesh = body::MakeBlobMesh({.level = LevelOf(state.range(0))});
  auto* deformer = slime->AddComponent<MeshDeformer>();
  deformer->Start();
  const glm::vec3 top = filter->sharedMesh->vertices()[0];
  long long before = gAllocations.load();
  for (auto _ : state) {
    deformer->AddDeformingForce(top * 1.1f, 10.0f);
    deformer->AddDeformingForce(top * 1.12f, 10.0f);
    deformer->Update();
  }
  Report(state, state.range(0), before);
  engine::Runtime::Get().ResetForTests();
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (long n : {2562L, 10242L, 40962L, 163842L}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FastStep)->Apply(Sizes);
BENCHMARK(BM_PlainStep)->Apply(Sizes);
BENCHMARK(BM_FastPush)->Apply(Sizes);
BENCHMARK(BM_PlainPush)->Apply(Sizes);
BENCHMARK(BM_FastNormals)->Apply(Sizes);
BENCHMARK(BM_PlainNormals)->Apply(Sizes);
BENCHMARK(BM_FastFrame)->Apply(Sizes);
BENCHMARK(BM_PlainFrame)->Apply(Sizes);
BENCHMARK(BM_MeshDeformerUpdate)->Apply(Sizes);
BENCHMARK(BM_Triad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastDecay)
    ->ArgsProduct({{10242}, {0, 1000, 2000, 3000, 4000}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
