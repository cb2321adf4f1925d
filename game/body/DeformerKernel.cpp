/*
 * Steps a spring-held vertex cloud and recomputes its normals in one pass over blocks of 256
 * vertices. Plan works out, for each block, which triangles can be summed and which vertices are
 * then complete, and sizes a ring buffer to hold the vertices still waiting. A frame then pushes,
 * steps and pushes each block again, loads it into the ring, adds the ready triangles and writes
 * out the completed vertices. Plan must come first, since the other operations return at once
 * without it. The vector and portable loops differ in form but keep the same order of arithmetic.
 */
#include "game/body/DeformerKernel.h"

#if !defined(GLOOPERY_PORTABLE_KERNEL) && (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
#define GLOOPERY_X86_KERNEL 1
#include <immintrin.h>
#else
#define GLOOPERY_X86_KERNEL 0
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

// The hot loops are built twice, for AVX2 and for the baseline, and the loader picks one.
// No FMA: a*b+c must stay two roundings.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define GLOOPERY_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define GLOOPERY_CLONES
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

// v += u * delta, where u is the unit vector from the push point to the vertex (zero when
// the vertex is at the point). Written with selects so it vectorizes.
GLOOPERY_INLINE void PushRange(const float* __restrict dx, const float* __restrict dy, const float* __restrict dz,
                               float* __restrict vx, float* __restrict vy, float* __restrict vz, std::size_t b,
                               std::size_t e, const float px, const float py, const float pz, const float scale,
                               const float force, const float dt) {
  for (std::size_t i = b; i < e; ++i) {
    const float rx = (dx[i] - px) * scale;
    const float ry = (dy[i] - py) * scale;
    const float rz = (dz[i] - pz) * scale;
    const float sq = rx * rx + ry * ry + rz * rz;
    // The push weakens with squared distance: at scaled distance 1 a force of 20 becomes 10, and
    // with dt 0.02 the velocity changes by 0.2. The offset is scaled first, so the falloff follows
    // the scaled size.
    const float a = force / (1.0f + sq);
    const float delta = a * dt;
    const float len = std::sqrt(sq);
    // Both sides of the selects may be computed in vector code. A division by zero length then
    // yields NaN, which the select replaces with 0.
    const bool away = len > 1e-5f;
    const float ux = away ? rx / len : 0.0f;
    const float uy = away ? ry / len : 0.0f;
    const float uz = away ? rz / len : 0.0f;
    vx[i] = vx[i] + ux * delta;
    vy[i] = vy[i] + uy * delta;
    vz[i] = vz[i] + uz * delta;
  }
}

GLOOPERY_INLINE void PushRange(const Pointers& s, std::size_t b, std::size_t e, const VertexPush& p) {
  PushRange(s.dx, s.dy, s.dz, s.vx, s.vy, s.vz, b, e, p.point.x, p.point.y, p.point.z, p.uniformScale, p.force,
            p.dt);
}

GLOOPERY_INLINE void StepRange(const float* __restrict ox, const float* __restrict oy, const float* __restrict oz,
                               float* __restrict dx, float* __restrict dy, float* __restrict dz,
                               float* __restrict vx, float* __restrict vy, float* __restrict vz, std::size_t b,
                               std::size_t e, const float spring, const float dt, const float keep,
                               const float move) {
  // Velocity is updated before position, and the position moves by the new velocity. Swapping the
  // two would change the motion and break the match with the reference loop.
  for (std::size_t i = b; i < e; ++i) {
    float x = vx[i] - ((dx[i] - ox[i]) * spring) * dt;
    float y = vy[i] - ((dy[i] - oy[i]) * spring) * dt;
    float z = vz[i] - ((dz[i] - oz[i]) * spring) * dt;
    x = x * keep;
    y = y * keep;
    z = z * keep;
    vx[i] = x;
    vy[i] = y;
    vz[i] = z;
    dx[i] = dx[i] + x * move;
    dy[i] = dy[i] + y * move;
    dz[i] = dz[i] + z * move;
  }
}

GLOOPERY_INLINE void StepRange(const Pointers& s, std::size_t b, std::size_t e, const SpringStep& step) {
  // The share of velocity that survives the step: damping 5 and dt 0.02 keep 0.9.
  const float keep = 1.0f - step.damping * step.dt;
  // Velocities are in scaled units and positions are local, so the move is divided by the scale:
  // dt 0.02 at scale 2 moves by 0.01 of the velocity. The scale must not be zero.
  const float move = step.dt / step.uniformScale;
  StepRange(s.ox, s.oy, s.oz, s.dx, s.dy, s.dz, s.vx, s.vy, s.vz, b, e, step.springForce, step.dt, keep, move);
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

// The ring as LoadRing fills it, with the surface's waves on the positions. Plain loops in
// both builds, so both give the same bits.
GLOOPERY_INLINE void LoadWavedRing(const Pointers& s, const WavePointers& w, std::size_t b, std::size_t e,
                                   float* __restrict ringPos, float* __restrict ringNrm) {
  // The waved position goes into the ring alone. The displaced array is left as it was, so the
  // next spring step does not feel the ripple, while the normals, summed from the ring, do.
  for (std::size_t i = b; i < e; ++i) {
    float* to = ringPos + 4 * (i - b);
    to[0] = (s.dx[i] + w.cx[i] * w.c) - w.sx[i] * w.s;
    to[1] = (s.dy[i] + w.cy[i] * w.c) - w.sy[i] * w.s;
    to[2] = (s.dz[i] + w.cz[i] * w.c) - w.sz[i] * w.s;
    to[3] = 0.0f;
  }
  // Ring entries are reused, so the sums of the earlier vertex must be cleared before a triangle
  // adds to the new one.
  std::memset(ringNrm, 0, (e - b) * 4 * sizeof(float));
}

#if GLOOPERY_X86_KERNEL

// Copies block positions into the ring as (x, y, z, 0) and clears their normal sums.
// `ringPos` and `ringNrm` point at the ring entry of vertex b.
GLOOPERY_INLINE void LoadRing(const Pointers& s, const WavePointers* waves, std::size_t b, std::size_t e,
                              float* __restrict ringPos, float* __restrict ringNrm) {
  if (waves) {
    LoadWavedRing(s, *waves, b, e, ringPos, ringNrm);
    return;
  }
  std::size_t i = b;
  const __m128 zero = _mm_setzero_ps();
  // Four x, four y and four z values are transposed into four (x, y, z, 0) entries. A full block
  // of 256 divides evenly by 4, so the loop after this one has work just in a shorter last block.
  for (; i + 4 <= e; i += 4) {
    __m128 x = _mm_loadu_ps(s.dx + i), y = _mm_loadu_ps(s.dy + i), z = _mm_loadu_ps(s.dz + i), w = zero;
    _MM_TRANSPOSE4_PS(x, y, z, w);
    float* to = ringPos + 4 * (i - b);
    _mm_store_ps(to, x);
    _mm_store_ps(to + 4, y);
    _mm_store_ps(to + 8, z);
    _mm_store_ps(to + 12, w);
  }
  for (; i < e; ++i) _mm_store_ps(ringPos + 4 * (i - b), _mm_setr_ps(s.dx[i], s.dy[i], s.dz[i], 0.0f));
  std::memset(ringNrm, 0, (e - b) * 4 * sizeof(float));
}

// Adds each triangle's face vector cross(b - a, c - a) to its three vertices, in triangle
// order (the same sums, in the same order, as the plain recomputation).
GLOOPERY_INLINE void SumFaces(const std::uint32_t* __restrict slots, std::size_t t0, std::size_t t1,
                              const float* __restrict ringPos, float* __restrict ringNrm) {
  for (std::size_t t = t0; t < t1; ++t) {
    // Slots are float offsets from the start of the ring, already masked and multiplied by 4, so
    // they can be added to the pointers directly.
    const std::uint32_t a = slots[3 * t], b = slots[3 * t + 1], c = slots[3 * t + 2];
    const __m128 pa = _mm_load_ps(ringPos + a);
    const __m128 e1 = _mm_sub_ps(_mm_load_ps(ringPos + b), pa);
    const __m128 e2 = _mm_sub_ps(_mm_load_ps(ringPos + c), pa);
    // (e1 * e2.yzx - e1.yzx * e2).yzx: lane for lane the products of the textbook cross.
    const __m128 e1r = _mm_shuffle_ps(e1, e1, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 e2r = _mm_shuffle_ps(e2, e2, _MM_SHUFFLE(3, 0, 2, 1));
    // Lane 0 now holds e1.x * e2.y - e1.y * e2.x, which is the z of the cross product; the shuffle
    // below moves x, y and z to their places. The fourth lane stays 0.
    __m128 face = _mm_sub_ps(_mm_mul_ps(e1, e2r), _mm_mul_ps(e1r, e2));
    face = _mm_shuffle_ps(face, face, _MM_SHUFFLE(3, 0, 2, 1));
    // Each store finishes before the next load, so a corner named twice receives the face twice,
    // as in a scalar loop.
    _mm_store_ps(ringNrm + a, _mm_add_ps(_mm_load_ps(ringNrm + a), face));
    _mm_store_ps(ringNrm + b, _mm_add_ps(_mm_load_ps(ringNrm + b), face));
    _mm_store_ps(ringNrm + c, _mm_add_ps(_mm_load_ps(ringNrm + c), face));
  }
}

// Normalizes the finished sums of vertices [v0, v1) and writes positions and normals out.
GLOOPERY_INLINE void FinishVertices(std::size_t v0, std::size_t v1, std::size_t n, std::size_t mask,
                                    const float* __restrict ringPos, const float* __restrict ringNrm,
                                    const FrameOutput& out) {
  // A 4-float store may run one float past a vertex's three; the last vertex is written
  // float by float so nothing past the buffers is touched.
  const std::size_t wide = std::min(v1, n - 1);
  std::size_t v = v0;
  // Must run in ascending order: with a stride of 3 the fourth float of a store lands on the next
  // vertex's x, which that vertex then overwrites.
  for (; v < wide; ++v) {
    const std::size_t slot = 4 * (v & mask);
    const __m128 sum = _mm_load_ps(ringNrm + slot);
    const __m128 sq = _mm_mul_ps(sum, sum);
    // Adds x and y squares first and then z, the order the portable loop uses, so the rounding
    // agrees.
    __m128 dot = _mm_add_ss(sq, _mm_shuffle_ps(sq, sq, _MM_SHUFFLE(1, 1, 1, 1)));
    dot = _mm_add_ss(dot, _mm_movehl_ps(sq, sq));
    const __m128 len = _mm_sqrt_ss(dot);
    const __m128 lens = _mm_shuffle_ps(len, len, 0);
    // A zero sum, as for a vertex without triangles, divides to NaN; the comparison mask turns
    // that into a zero normal.
    const __m128 normal = _mm_and_ps(_mm_div_ps(sum, lens), _mm_cmpgt_ps(lens, _mm_setzero_ps()));
    // Positions go before normals: in an interleaved buffer the spare fourth float falls on this
    // vertex's normal x, which the next store fills in.
    if (out.positions) _mm_storeu_ps(out.positions + v * out.positionStride, _mm_load_ps(ringPos + slot));
    if (out.normals) _mm_storeu_ps(out.normals + v * out.normalStride, normal);
  }
  for (; v < v1; ++v) {
    const std::size_t slot = 4 * (v & mask);
    const float* s = ringNrm + slot;
    const float dot = s[0] * s[0] + s[1] * s[1] + s[2] * s[2];
    const float len = std::sqrt(dot);
    for (int k = 0; k < 3; ++k) {
      if (out.positions) out.positions[v * out.positionStride + k] = ringPos[slot + k];
      if (out.normals) out.normals[v * out.normalStride + k] = len > 0.0f ? s[k] / len : 0.0f;
    }
  }
}

#else

// Copies block positions into the ring as (x, y, z, 0) and clears their normal sums.
// `ringPos` and `ringNrm` point at the ring entry of vertex b.
GLOOPERY_INLINE void LoadRing(const Pointers& s, const WavePointers* waves, std::size_t b, std::size_t e,
                              float* __restrict ringPos, float* __restrict ringNrm) {
  if (waves) {
    LoadWavedRing(s, *waves, b, e, ringPos, ringNrm);
    return;
  }
  for (std::size_t i = b; i < e; ++i) {
    float* to = ringPos + 4 * (i - b);
    to[0] = s.dx[i];
    to[1] = s.dy[i];
    to[2] = s.dz[i];
    to[3] = 0.0f;
  }
  std::memset(ringNrm, 0, (e - b) * 4 * sizeof(float));
}

// Adds each triangle's face vector cross(b - a, c - a) to its three vertices, in triangle
// order (the same sums, in the same order, as the plain recomputation).
GLOOPERY_INLINE void SumFaces(const std::uint32_t* __restrict slots, std::size_t t0, std::size_t t1,
                              const float* __restrict ringPos, float* __restrict ringNrm) {
  for (std::size_t t = t0; t < t1; ++t) {
    const std::uint32_t a = slots[3 * t], b = slots[3 * t + 1], c = slots[3 * t + 2];
    const float* pa = ringPos + a;
    const float* pb = ringPos + b;
    const float* pc = ringPos + c;
    const float e1x = pb[0] - pa[0], e1y = pb[1] - pa[1], e1z = pb[2] - pa[2];
    const float e2x = pc[0] - pa[0], e2y = pc[1] - pa[1], e2z = pc[2] - pa[2];
    const float fx = e1y * e2z - e1z * e2y;
    const float fy = e1z * e2x - e1x * e2z;
    const float fz = e1x * e2y - e1y * e2x;
    // One vertex at a time: a degenerate triangle may name a vertex twice.
    for (const std::uint32_t v : {a, b, c}) {
      ringNrm[v] = ringNrm[v] + fx;
      ringNrm[v + 1] = ringNrm[v + 1] + fy;
      ringNrm[v + 2] = ringNrm[v + 2] + fz;
    }
  }
}

// Normalizes the finished sums of vertices [v0, v1) and writes positions and normals out.
GLOOPERY_INLINE void FinishVertices(std::size_t v0, std::size_t v1, std::size_t, std::size_t mask,
                                    const float* __restrict ringPos, const float* __restrict ringNrm,
                                    const FrameOutput& out) {
  // Writes exactly three floats per vertex, so the last vertex needs no special case and the
  // vertex count goes unused.
  for (std::size_t v = v0; v < v1; ++v) {
    const std::size_t slot = 4 * (v & mask);
    const float* s = ringNrm + slot;
    const float dot = (s[0] * s[0] + s[1] * s[1]) + s[2] * s[2];
    const float len = std::sqrt(dot);
    for (int k = 0; k < 3; ++k) {
      if (out.positions) out.positions[v * out.positionStride + k] = ringPos[slot + k];
      if (out.normals) out.normals[v * out.normalStride + k] = len > 0.0f ? s[k] / len : 0.0f;
    }
  }
}

#endif

// A vertex depends on no other vertex here, so splitting into blocks leaves the results unchanged.
// A full block touches nine arrays of 256 floats, 9216 bytes.
GLOOPERY_CLONES void StepAll(const Pointers& s, std::size_t n, const SpringStep& step) {
  for (std::size_t b = 0; b < n; b += DeformerKernel::kBlock) StepRange(s, b, std::min(n, b + DeformerKernel::kBlock), step);
}

// Blocks are the outer loop, so a block's data stays in cache for the whole list of pushes. Each
// vertex still receives the pushes in list order, which matters for rounding.
GLOOPERY_CLONES void PushAll(const Pointers& s, std::size_t n, const VertexPush* pushes, std::size_t count) {
  for (std::size_t b = 0; b < n; b += DeformerKernel::kBlock) {
    const std::size_t e = std::min(n, b + DeformerKernel::kBlock);
    for (std::size_t p = 0; p < count; ++p) PushRange(s, b, e, pushes[p]);
  }
}

// What one pass needs from the planned kernel, as plain pointers. It owns nothing and is valid
// just while the kernel's buffers and the wave pointers live.
struct FramePlan {
  std::size_t n, mask;
  const WavePointers* waves;
  const std::uint32_t* slots;
  const std::uint32_t* triEnd;
  const std::uint32_t* normEnd;
  float* ringPos;
  float* ringNrm;
};

// The streaming pass shared by Frame and Normals. A null step with no pushes leaves the vertex
// state untouched and just recomputes the output.
GLOOPERY_CLONES void RunFrame(const Pointers& s, const FramePlan& plan, const VertexPush* before,
                              std::size_t beforeCount, const SpringStep* step, const VertexPush* after,
                              std::size_t afterCount, const FrameOutput& out) {
  const std::size_t n = plan.n;
  // How many triangles have been summed and vertices written so far; both carry over from block to
  // block.
  std::size_t tri = 0, done = 0;
  for (std::size_t k = 0, b = 0; b < n; ++k, b += DeformerKernel::kBlock) {
    const std::size_t e = std::min(n, b + DeformerKernel::kBlock);
    // These pushes measure distance from the positions before the step and their velocity takes
    // part in it. Those after the step see the moved positions and act on the next step.
    for (std::size_t p = 0; p < beforeCount; ++p) PushRange(s, b, e, before[p]);
    if (step) StepRange(s, b, e, *step);
    for (std::size_t p = 0; p < afterCount; ++p) PushRange(s, b, e, after[p]);
    // Blocks never straddle the ring's end: the ring is a multiple of the block.
    const std::size_t ring = b & plan.mask;
    // With a window of 1024, the block at 1280 goes to ring entry 256 and replaces vertices 256 to
    // 511, which the plan has already let finish.
    LoadRing(s, plan.waves, b, e, plan.ringPos + 4 * ring, plan.ringNrm + 4 * ring);
    // Takes the ring's base rather than this block's entry, because a triangle may reach back to
    // vertices of earlier blocks still in the ring.
    SumFaces(plan.slots, tri, plan.triEnd[k], plan.ringPos, plan.ringNrm);
    tri = plan.triEnd[k];
    // Must follow the summing, which completes these normals, and precede the next load, which may
    // reuse their entries.
    FinishVertices(done, plan.normEnd[k], n, plan.mask, plan.ringPos, plan.ringNrm, out);
    done = plan.normEnd[k];
  }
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

// Works out the schedule in block numbers first, then the window that schedule needs, and last the
// ring slots, which depend on the window. Calling it again replaces the earlier plan.
void DeformerKernel::Plan(std::size_t vertexCount, const std::uint32_t* triangles, std::size_t indexCount) {
  if (vertexCount == 0) throw std::invalid_argument("deformer plan: the mesh has no vertices");
  // Slots hold 4 times an index in 32 bits: 4 * 0x3fffffff is 0xfffffffc, which still fits.
  if (vertexCount > 0x3fffffffu) throw std::invalid_argument("deformer plan: too many vertices");
  const std::size_t n = vertexCount;
  // Rounded up, so 600 vertices make 3 blocks, the last with 88.
  const std::size_t blocks = (n + kBlock - 1) / kBlock;
  auto blockOf = [](std::size_t v) { return v / kBlock; };

  // Triangles in order; each is summed once its last block is stepped and every earlier
  // triangle has been summed.
  std::vector<std::uint32_t> kept;
  kept.reserve(indexCount / 3 * 3);
  // One or two leftover indices at the end do not form a triangle and are ignored.
  for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
    if (triangles[t] >= n || triangles[t + 1] >= n || triangles[t + 2] >= n) continue;
    kept.insert(kept.end(), {triangles[t], triangles[t + 1], triangles[t + 2]});
  }
  const std::size_t triCount = kept.size() / 3;
  std::vector<std::size_t> sumBlock(triCount);
  std::vector<std::size_t> finishBlock(n);
  // A vertex in no triangle can finish as soon as its own block is loaded.
  for (std::size_t v = 0; v < n; ++v) finishBlock[v] = blockOf(v);
  // The highest block needed so far. Triangles whose corners end in blocks 0, 2 and 1 are summed
  // in blocks 0, 2 and 2: the third waits so that the order of additions stays that of the mesh.
  std::size_t reach = 0;
  for (std::size_t t = 0; t < triCount; ++t) {
    const std::uint32_t* tri = &kept[3 * t];
    reach = std::max(reach, blockOf(std::max({tri[0], tri[1], tri[2]})));
    sumBlock[t] = reach;
    // A vertex is complete once the last triangle that uses it has been summed.
    for (int k = 0; k < 3; ++k) finishBlock[tri[k]] = std::max(finishBlock[tri[k]], reach);
  }
  // Vertices are finished in index order.
  for (std::size_t v = 1; v < n; ++v) finishBlock[v] = std::max(finishBlock[v], finishBlock[v - 1]);

  triEnd_.assign(blocks, 0);
  normEnd_.assign(blocks, 0);
  // Both tables store exclusive ends. Indices rise, so the last write for a block wins and leaves
  // its highest end.
  for (std::size_t t = 0; t < triCount; ++t) triEnd_[sumBlock[t]] = static_cast<std::uint32_t>(t + 1);
  for (std::size_t v = 0; v < n; ++v) normEnd_[finishBlock[v]] = static_cast<std::uint32_t>(v + 1);
  // A block with nothing of its own takes the previous end, which gives it an empty range.
  for (std::size_t k = 1; k < blocks; ++k) {
    triEnd_[k] = std::max(triEnd_[k], triEnd_[k - 1]);
    normEnd_[k] = std::max(normEnd_[k], normEnd_[k - 1]);
  }

  // A vertex's ring entry is reused by vertex v + window; that block must come after the
  // one in which v is finished.
  std::size_t need = kBlock;
  // Vertex v + window must lie in a later block than the one finishing v. If vertex 10 finishes in
  // block 2, the window must be at least 3 * 256 - 10 = 758, which rounds up to 1024.
  for (std::size_t v = 0; v < n; ++v) need = std::max(need, (finishBlock[v] + 1) * kBlock - v);
  window_ = NextPowerOfTwo(need);
  // A power of two lets a mask replace the remainder, and one of at least 256 is a multiple of the
  // block.
  const std::size_t mask = window_ - 1;

  slots_.resize(kept.size());
  // In a window of 1024, vertex 1300 has entry 276 and therefore slot 1104.
  for (std::size_t i = 0; i < kept.size(); ++i) slots_[i] = static_cast<std::uint32_t>(4 * (kept[i] & mask));
  ringPositions_.reset(AllocateFloats(4 * window_));
  ringNormals_.reset(AllocateFloats(4 * window_));
  std::memset(ringPositions_.get(), 0, 4 * window_ * sizeof(float));
  std::memset(ringNormals_.get(), 0, 4 * window_ * sizeof(float));
  // Set last, so on a first plan planned() turns true after the tables and ring buffers are ready.
  vertexCount_ = n;
}

void DeformerKernel::Push(const DeformerArrays& arrays, const VertexPush* pushes, std::size_t count) const {
  // An empty push list returns before the arrays are checked, so they may be unset in that case.
  if (!planned() || count == 0) return;
  CheckArrays(arrays, vertexCount_);
  // Held as a local so that it stays in force through the loops and ends with the function, also
  // in the other operations.
  ScopedDenormalFlush flush(flushDenormals);
  PushAll(PointersOf(arrays), vertexCount_, pushes, count);
}

// Not const, because the pass writes the kernel's ring buffers; two passes on one kernel must not
// overlap in time, even for different bodies.
void DeformerKernel::Frame(const DeformerArrays& arrays, const VertexPush* before, std::size_t beforeCount,
                           const SpringStep& step, const VertexPush* after, std::size_t afterCount,
                           const FrameOutput& out) {
  if (!planned()) return;
  CheckArrays(arrays, vertexCount_);
  ScopedDenormalFlush flush(flushDenormals);
  // Declared outside the plan because the plan keeps a pointer to it for the whole pass.
  WavePointers waves{};
  const FramePlan plan{vertexCount_,     window_ - 1,          WavesOf(out, vertexCount_, waves),
                       slots_.data(),    triEnd_.data(),       normEnd_.data(),
                       ringPositions_.get(), ringNormals_.get()};
  RunFrame(PointersOf(arrays), plan, before, beforeCount, &step, after, afterCount, out);
}

// Bypasses the ring, so it leaves no normals behind; Normals can produce them afterwards from the
// same arrays.
void DeformerKernel::Step(const DeformerArrays& arrays, const SpringStep& step) const {
  if (!planned()) return;
  CheckArrays(arrays, vertexCount_);
  ScopedDenormalFlush flush(flushDenormals);
  StepAll(PointersOf(arrays), vertexCount_, step);
}

void DeformerKernel::Normals(const DeformerArrays& arrays, const FrameOutput& out) {
  if (!planned()) return;
  CheckArrays(arrays, vertexCount_);
  ScopedDenormalFlush flush(flushDenormals);
  WavePointers waves{};
  const FramePlan plan{vertexCount_,     window_ - 1,          WavesOf(out, vertexCount_, waves),
                       slots_.data(),    triEnd_.data(),       normEnd_.data(),
                       ringPositions_.get(), ringNormals_.get()};
  // With no step and no pushes the pass reads the displaced positions without changing them or the
  // velocities, so repeated calls with the same input give the same output.
  RunFrame(PointersOf(arrays), plan, nullptr, 0, nullptr, nullptr, 0, out);
}

const char* DeformerKernel::pathName() { return GLOOPERY_X86_KERNEL ? "x86" : "portable"; }

}  // namespace body
