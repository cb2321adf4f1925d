#include "game/body/DeformerKernel.h"

#if !defined(GLOOPERY_PORTABLE_KERNEL) && (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
#define GLOOPERY_X86_KERNEL 1
#include <immintrin.h>
#else
#define GLOOPERY_X86_KERNEL 0
#endif
// WebAssembly built with its 128-bit vectors (-msimd128): a copy of the loops that uses them
// by hand, beside the plain one.
#if !defined(GLOOPERY_PORTABLE_KERNEL) && defined(__wasm_simd128__)
#define GLOOPERY_WASM_KERNEL 1
#include <wasm_simd128.h>
#else
#define GLOOPERY_WASM_KERNEL 0
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>

// On x86 the hot loops are built twice, for AVX2 and for the baseline, and the one the
// processor can run is picked when the program starts. No FMA: a*b+c must stay two roundings.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GLOOPERY_AVX2_COPY 1
#else
#define GLOOPERY_AVX2_COPY 0
#endif
// Forced inlining puts the loop bodies inside the functions marked GLOOPERY_CLONES, so they are
// compiled for the instruction set of each clone.
#define GLOOPERY_INLINE inline __attribute__((always_inline))

namespace body {

namespace {

// In bytes, so 16 floats. The aligned loads and stores on the ring need at least 16 bytes.
constexpr std::size_t kAlign = 64;

// The memory is uninitialized and must be released with the same alignment, as the two
// AlignedDelete operators do.
float* AllocateFloats(std::size_t count) {
  return static_cast<float*>(::operator new[](count * sizeof(float), std::align_val_t{kAlign}));
}

// Rounds up to a multiple: 20 to a multiple of 16 gives (20 + 15) / 16 * 16 = 32.
std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// The smallest power of two that is at least n: 758 gives 1024, and 1024 stays 1024.
std::size_t NextPowerOfTwo(std::size_t n) {
  std::size_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

// The restrict marks promise the compiler that the nine axis arrays do not overlap, so original,
// displaced and velocities must be three different arrays.
struct Pointers {
  const float* __restrict ox;
  const float* __restrict oy;
  const float* __restrict oz;
  float* __restrict dx;
  float* __restrict dy;
  float* __restrict dz;
  float* __restrict vx;
  float* __restrict vy;
  float* __restrict vz;
};

Pointers PointersOf(const DeformerArrays& a) {
  return {a.original->x(),   a.original->y(),   a.original->z(),   a.displaced->x(),  a.displaced->y(),
          a.displaced->z(),  a.velocities->x(), a.velocities->y(), a.velocities->z()};
}

// Runs before raw pointers are taken, because the loops go up to the planned count without
// checking sizes again.
void CheckArrays(const DeformerArrays& a, std::size_t n) {
  if (!a.original || !a.displaced || !a.velocities)
    throw std::invalid_argument("deformer arrays: all three arrays are needed");
  if (a.original->size() != n || a.displaced->size() != n || a.velocities->size() != n)
    throw std::invalid_argument("deformer arrays: sizes differ from the planned vertex count");
}

// The per-vertex wave parts by axis, with c and s holding the frame's phaseCos and phaseSin.
struct WavePointers {
  const float* __restrict cx;
  const float* __restrict cy;
  const float* __restrict cz;
  const float* __restrict sx;
  const float* __restrict sy;
  const float* __restrict sz;
  float c, s;
};

struct FramePlan {
  std::size_t n, mask, faceMask;
  const WavePointers* waves;
  const std::uint32_t* slots;
  const std::uint16_t* slots16;  // the same halved, or null
  const std::uint32_t* triEnd;
  const std::uint32_t* normEnd;
  const std::uint32_t* groupStart;
  const std::uint32_t* incident;
  const std::uint16_t* incident16;  // the same halved, or null
  float* ringPos;
  float* ringFaces;
};

}  // namespace

// (The target pragma does not define __AVX2__, so each copy says which it is.)
#define GLOOPERY_AVX2_LOOPS 0
#define GLOOPERY_AVX512_LOOPS 0
#define GLOOPERY_SIMD128_LOOPS 0
namespace loops_base {
namespace {
using body::DeformerKernel;
#include "game/body/DeformerLoops.inc"
}  // namespace
}  // namespace loops_base

#if GLOOPERY_WASM_KERNEL
#undef GLOOPERY_SIMD128_LOOPS
#define GLOOPERY_SIMD128_LOOPS 1
namespace loops_simd128 {
namespace {
using body::DeformerKernel;
#include "game/body/DeformerLoops.inc"
}  // namespace
}  // namespace loops_simd128
#undef GLOOPERY_SIMD128_LOOPS
#define GLOOPERY_SIMD128_LOOPS 0
#endif

#if GLOOPERY_AVX2_COPY
#pragma GCC push_options
#pragma GCC target("avx2")
#undef GLOOPERY_AVX2_LOOPS
#define GLOOPERY_AVX2_LOOPS 1
namespace loops_avx2 {
namespace {
#include "game/body/DeformerLoops.inc"
}  // namespace
}  // namespace loops_avx2
#pragma GCC pop_options
// Processors with 512-bit vectors: four faces a vector, the pushes and the step sixteen wide.
#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512vl,avx512bw,avx512dq,prefer-vector-width=512")
#undef GLOOPERY_AVX2_LOOPS
#define GLOOPERY_AVX2_LOOPS 0
#undef GLOOPERY_AVX512_LOOPS
#define GLOOPERY_AVX512_LOOPS 1
namespace loops_avx512 {
namespace {
#include "game/body/DeformerLoops.inc"
}  // namespace
}  // namespace loops_avx512
#pragma GCC pop_options
#endif

namespace {

struct Loops {
  void (*step)(const Pointers&, std::size_t, const SpringStep&);
  void (*push)(const Pointers&, std::size_t, const VertexPush*, std::size_t);
  void (*frame)(const Pointers&, const FramePlan&, const VertexPush*, std::size_t, const SpringStep*,
                const VertexPush*, std::size_t, const FrameOutput&);
  const char* width;
};

bool Supports(const char* width) {
  const std::string_view w = width;
  if (w == "baseline") return true;
  // A WebAssembly module with vector instructions loads only where the engine has them.
  if (w == "simd128") return GLOOPERY_WASM_KERNEL;
#if GLOOPERY_AVX2_COPY
  __builtin_cpu_init();
  if (w == "avx2") return __builtin_cpu_supports("avx2");
  if (w == "avx512")
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
#endif
  return false;
}

Loops LoopsOf(std::string_view width) {
#if GLOOPERY_AVX2_COPY
  if (width == "avx512") return {loops_avx512::StepAll, loops_avx512::PushAll, loops_avx512::RunFrame, "avx512"};
  if (width == "avx2") return {loops_avx2::StepAll, loops_avx2::PushAll, loops_avx2::RunFrame, "avx2"};
#endif
#if GLOOPERY_WASM_KERNEL
  if (width == "simd128") return {loops_simd128::StepAll, loops_simd128::PushAll, loops_simd128::RunFrame, "simd128"};
#endif
  (void)width;
  return {loops_base::StepAll, loops_base::PushAll, loops_base::RunFrame, "baseline"};
}

// The widest copy this processor runs.
Loops PickLoops() {
  for (const char* width : {"avx512", "avx2", "simd128"})
    if (Supports(width)) return LoopsOf(width);
  return LoopsOf("baseline");
}

Loops& TheLoops() {
  static Loops loops = PickLoops();
  return loops;
}

// The waves of `out` as the loops take them; null without waves.
const WavePointers* WavesOf(const FrameOutput& out, std::size_t n, WavePointers& into) {
  const SurfaceWaves* w = out.waves;
  if (!w) return nullptr;
  if (!w->cosPart || !w->sinPart || w->cosPart->size() != n || w->sinPart->size() != n)
    throw std::invalid_argument("surface waves: both parts are needed, one per vertex");
  into = {w->cosPart->x(), w->cosPart->y(), w->cosPart->z(), w->sinPart->x(),
          w->sinPart->y(), w->sinPart->z(), w->phaseCos,     w->phaseSin};
  return &into;
}

}  // namespace

void Vec3Array::AlignedDelete::operator()(float* p) const { ::operator delete[](p, std::align_val_t{kAlign}); }
void DeformerKernel::AlignedDelete::operator()(float* p) const { ::operator delete[](p, std::align_val_t{kAlign}); }

void Vec3Array::Resize(std::size_t n) {
  // The stride is a multiple of 16 floats, so y and z start on 64-byte boundaries like x: 20
  // vectors get a stride of 32. For n = 0 a minimal block is still allocated.
  stride_ = RoundUp(std::max<std::size_t>(n, 1), kAlign / sizeof(float));
  // Old contents are dropped, not carried over, even when the size stays the same.
  data_.reset(AllocateFloats(3 * stride_));
  std::memset(data_.get(), 0, 3 * stride_ * sizeof(float));
  size_ = n;
}

void Vec3Array::Assign(const glm::vec3* values, std::size_t n) {
  Resize(n);
  for (std::size_t i = 0; i < n; ++i) Set(i, values[i]);
}

void DeformerKernel::Plan(std::size_t vertexCount, const std::uint32_t* triangles, std::size_t indexCount) {
  if (vertexCount == 0) throw std::invalid_argument("deformer plan: the mesh has no vertices");
  if (vertexCount > 0x3fffffffu) throw std::invalid_argument("deformer plan: too many vertices");
  if (indexCount / 3 > 0x0fffffffu) throw std::invalid_argument("deformer plan: too many triangles");
  const std::size_t n = vertexCount;
  const std::size_t blocks = (n + kBlock - 1) / kBlock;
  auto blockOf = [](std::size_t v) { return v / kBlock; };

  // Triangles in order; each face is worked out once its last block is stepped and every
  // earlier face has been.
  std::vector<std::uint32_t> kept;
  kept.reserve(indexCount / 3 * 3);
  for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
    if (triangles[t] >= n || triangles[t + 1] >= n || triangles[t + 2] >= n) continue;
    kept.insert(kept.end(), {triangles[t], triangles[t + 1], triangles[t + 2]});
  }
  const std::size_t triCount = kept.size() / 3;
  std::vector<std::size_t> sumBlock(triCount);
  std::vector<std::size_t> finishBlock(n);
  for (std::size_t v = 0; v < n; ++v) finishBlock[v] = blockOf(v);
  std::size_t reach = 0;
  for (std::size_t t = 0; t < triCount; ++t) {
    const std::uint32_t* tri = &kept[3 * t];
    reach = std::max(reach, blockOf(std::max({tri[0], tri[1], tri[2]})));
    sumBlock[t] = reach;
    for (int k = 0; k < 3; ++k) finishBlock[tri[k]] = std::max(finishBlock[tri[k]], reach);
  }
  // Vertices are finished in index order, a whole group at once (when its last is ready).
  for (std::size_t v = 1; v < n; ++v) finishBlock[v] = std::max(finishBlock[v], finishBlock[v - 1]);
  for (std::size_t v = 0; v < n; ++v) finishBlock[v] = finishBlock[std::min(n - 1, v | (kGroup - 1))];

  triEnd_.assign(blocks, 0);
  normEnd_.assign(blocks, 0);
  for (std::size_t t = 0; t < triCount; ++t) triEnd_[sumBlock[t]] = static_cast<std::uint32_t>(t + 1);
  for (std::size_t v = 0; v < n; ++v) normEnd_[finishBlock[v]] = static_cast<std::uint32_t>(v + 1);
  for (std::size_t k = 1; k < blocks; ++k) {
    triEnd_[k] = std::max(triEnd_[k], triEnd_[k - 1]);
    normEnd_[k] = std::max(normEnd_[k], normEnd_[k - 1]);
  }

  // A vertex's ring entry is reused by vertex v + window; that block must come after the
  // one in which v is finished.
  std::size_t need = kBlock;
  for (std::size_t v = 0; v < n; ++v) need = std::max(need, (finishBlock[v] + 1) * kBlock - v);
  window_ = NextPowerOfTwo(need);
  const std::size_t mask = window_ - 1;
  // A face's entry is reused by triangle t + faceWindow; that face must be worked out after
  // the block in which the last of t's vertices is finished (faces come first in a block).
  std::size_t faceNeed = 4;
  for (std::size_t t = 0; t < triCount; ++t) {
    const std::uint32_t* tri = &kept[3 * t];
    const std::size_t last = std::max({finishBlock[tri[0]], finishBlock[tri[1]], finishBlock[tri[2]]});
    faceNeed = std::max<std::size_t>(faceNeed, triEnd_[last] - t);
  }
  faceWindow_ = NextPowerOfTwo(faceNeed);
  const std::size_t faceMask = faceWindow_ - 1;
  const std::uint32_t zeroFace = static_cast<std::uint32_t>(4 * faceWindow_);

  // Each vertex's faces in triangle order (a triangle that names a vertex twice counts
  // twice, as the plain sum adds it twice), laid out a row per rank and a lane per vertex.
  std::vector<std::uint32_t> start(n + 1, 0);
  for (const std::uint32_t v : kept) ++start[v + 1];
  for (std::size_t v = 0; v < n; ++v) start[v + 1] += start[v];
  std::vector<std::uint32_t> faces(kept.size()), fill(start.begin(), start.end() - 1);
  for (std::size_t t = 0; t < triCount; ++t)
    for (int k = 0; k < 3; ++k) faces[fill[kept[3 * t + k]]++] = static_cast<std::uint32_t>(t);
  const std::size_t groups = (n + kGroup - 1) / kGroup;
  groupStart_.assign(groups + 1, 0);
  for (std::size_t g = 0; g < groups; ++g) {
    std::uint32_t widest = 0;
    for (std::size_t v = g * kGroup; v < std::min(n, (g + 1) * kGroup); ++v) widest = std::max(widest, start[v + 1] - start[v]);
    groupStart_[g + 1] = groupStart_[g] + widest;
  }
  incident_.assign(kGroup * groupStart_[groups], zeroFace);
  for (std::size_t v = 0; v < n; ++v) {
    std::uint32_t* lane = incident_.data() + kGroup * groupStart_[v / kGroup] + v % kGroup;
    for (std::uint32_t r = start[v]; r < start[v + 1]; ++r, lane += kGroup)
      *lane = static_cast<std::uint32_t>(4 * (faces[r] & faceMask));
  }

  slots_.resize(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) slots_[i] = static_cast<std::uint32_t>(4 * (kept[i] & mask));
  // Rings of up to 32,768 entries (the zero face included) are named by halved 16-bit
  // offsets: half the bytes a frame reads for the triangles and the gathers.
  slots16_.clear();
  incident16_.clear();
  if (window_ <= 32768 && faceWindow_ + 1 <= 32768) {
    slots16_.assign(slots_.size(), 0);
    for (std::size_t i = 0; i < slots_.size(); ++i) slots16_[i] = static_cast<std::uint16_t>(slots_[i] / 2);
    incident16_.assign(incident_.size(), 0);
    for (std::size_t i = 0; i < incident_.size(); ++i) incident16_[i] = static_cast<std::uint16_t>(incident_[i] / 2);
    // Kept in one form only: `narrow` frames read the 16-bit offsets.
    std::vector<std::uint32_t>().swap(slots_);
    std::vector<std::uint32_t>().swap(incident_);
  }
  ringPositions_.reset(AllocateFloats(4 * window_));
  ringFaces_.reset(AllocateFloats(4 * (faceWindow_ + 1)));
  std::memset(ringPositions_.get(), 0, 4 * window_ * sizeof(float));
  std::memset(ringFaces_.get(), 0, 4 * (faceWindow_ + 1) * sizeof(float));
  vertexCount_ = n;
}

void DeformerKernel::RunFrame(const DeformerArrays& arrays, const VertexPush* before, std::size_t beforeCount,
                              const SpringStep* step, const VertexPush* after, std::size_t afterCount,
                              const FrameOutput& out) {
  if (!planned()) return;
  CheckArrays(arrays, vertexCount_);
  ScopedDenormalFlush flush(flushDenormals);
  WavePointers waves{};
  const bool narrow = narrowOffsets();
  const FramePlan plan{vertexCount_,
                       window_ - 1,
                       faceWindow_ - 1,
                       WavesOf(out, vertexCount_, waves),
                       narrow ? nullptr : slots_.data(),
                       narrow ? slots16_.data() : nullptr,
                       triEnd_.data(),
                       normEnd_.data(),
                       groupStart_.data(),
                       narrow ? nullptr : incident_.data(),
                       narrow ? incident16_.data() : nullptr,
                       ringPositions_.get(),
                       ringFaces_.get()};
  TheLoops().frame(PointersOf(arrays), plan, before, beforeCount, step, after, afterCount, out);
}

void DeformerKernel::Push(const DeformerArrays& arrays, const VertexPush* pushes, std::size_t count) const {
  if (!planned() || count == 0) return;
  CheckArrays(arrays, vertexCount_);
  ScopedDenormalFlush flush(flushDenormals);
  TheLoops().push(PointersOf(arrays), vertexCount_, pushes, count);
}

void DeformerKernel::Frame(const DeformerArrays& arrays, const VertexPush* before, std::size_t beforeCount,
                           const SpringStep& step, const VertexPush* after, std::size_t afterCount,
                           const FrameOutput& out) {
  RunFrame(arrays, before, beforeCount, &step, after, afterCount, out);
}

void DeformerKernel::Step(const DeformerArrays& arrays, const SpringStep& step) const {
  if (!planned()) return;
  CheckArrays(arrays, vertexCount_);
  ScopedDenormalFlush flush(flushDenormals);
  TheLoops().step(PointersOf(arrays), vertexCount_, step);
}

void DeformerKernel::Normals(const DeformerArrays& arrays, const FrameOutput& out) {
  RunFrame(arrays, nullptr, 0, nullptr, nullptr, 0, out);
}

const char* DeformerKernel::pathName() {
  return GLOOPERY_X86_KERNEL ? "x86" : GLOOPERY_WASM_KERNEL ? "wasm" : "portable";
}
const char* DeformerKernel::vectorWidth() { return TheLoops().width; }

std::vector<const char*> DeformerKernel::vectorWidths() {
  std::vector<const char*> widths;
  for (const char* width : {"avx512", "avx2", "simd128", "baseline"})
    if (Supports(width) && std::string_view(LoopsOf(width).width) == width) widths.push_back(width);
  return widths;
}

bool DeformerKernel::UseVectorWidth(const char* width) {
  if (!Supports(width) || std::string_view(LoopsOf(width).width) != width) return false;
  TheLoops() = LoopsOf(width);
  return true;
}

}  // namespace body
