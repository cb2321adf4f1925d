#pragma once
// The slime body's per-frame arithmetic in a cache-friendly form: positions, rest positions
// and velocities as separate x, y, z arrays, the spring step and the pushes fused into one
// pass over small blocks of vertices, and the normals recomputed in the same streaming pass.
// The normals are made in two steps that carry no dependency from one write to the next:
// each triangle's face vector is worked out once into a ring of faces in flight, and a few
// rings later each vertex gathers the faces around it, in triangle order, eight vertices at a
// time, and is normalized eight wide. The results are exactly those of the plain
// vertex-at-a-time loop in DeformerReference.h: every value is produced by the same
// single-precision operations in the same order (a vertex's sum starts at +0 and takes its
// faces in triangle order; a lane padded with the zero face adds +0, which changes no sum).
//
// Builds of the same loops: one with x86 vector instructions, one with WebAssembly's 128-bit
// vectors (where the web build has them), and a portable one in plain C++ for every other
// target (phones). They give the same bits; the build picks the x86 or WebAssembly one where
// it can unless GLOOPERY_PORTABLE_KERNEL forces the portable one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "game/body/DenormalFlush.h"

namespace body {

// n 3-vectors stored as three aligned float arrays, one per axis.
class Vec3Array {
 public:
  Vec3Array() = default;
  Vec3Array(Vec3Array&&) noexcept = default;
  Vec3Array& operator=(Vec3Array&&) noexcept = default;

  // Resizes to n zero vectors (allocates).
  void Resize(std::size_t n);
  void Assign(const glm::vec3* values, std::size_t n);
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  float* x() { return data_.get(); }
  float* y() { return data_.get() + stride_; }
  float* z() { return data_.get() + 2 * stride_; }
  const float* x() const { return data_.get(); }
  const float* y() const { return data_.get() + stride_; }
  const float* z() const { return data_.get() + 2 * stride_; }

  glm::vec3 Get(std::size_t i) const { return {x()[i], y()[i], z()[i]}; }
  void Set(std::size_t i, const glm::vec3& v) {
    x()[i] = v.x;
    y()[i] = v.y;
    z()[i] = v.z;
  }

 private:
  struct AlignedDelete {
    void operator()(float* p) const;
  };
  std::unique_ptr<float[], AlignedDelete> data_;
  std::size_t size_ = 0;
  std::size_t stride_ = 0;
};

// One push as the vertices receive it: the local point, the force handed to each vertex
// (its sign already that of the per-vertex formula), and the frame step and scale in force
// when the push was made.
struct VertexPush {
  glm::vec3 point{0.0f};
  float force = 0.0f;
  float dt = 0.0f;
  float uniformScale = 1.0f;
};

// One damped spring step of every vertex.
struct SpringStep {
  float springForce = 20.0f;
  float damping = 5.0f;
  float dt = 0.0f;
  float uniformScale = 1.0f;
};

// Waves on the drawn surface (a ripple), never on the body's own positions: each written
// position is displaced + cosPart * phaseCos - sinPart * phaseSin, with per-vertex parts
// (direction times height) made once and two terms of the frame's phase.
struct SurfaceWaves {
  const Vec3Array* cosPart = nullptr;
  const Vec3Array* sinPart = nullptr;
  float phaseCos = 1.0f;
  float phaseSin = 0.0f;
};

// Where a frame writes the new positions and normals; strides in floats (3 for separate
// vec3 arrays, 6 for an interleaved position + normal buffer). Either may be null. With
// waves, both are those of the waved surface.
struct FrameOutput {
  float* positions = nullptr;
  std::size_t positionStride = 3;
  float* normals = nullptr;
  std::size_t normalStride = 3;
  const SurfaceWaves* waves = nullptr;
};

// The per-vertex state a deformer keeps.
struct DeformerArrays {
  const Vec3Array* original = nullptr;
  Vec3Array* displaced = nullptr;
  Vec3Array* velocities = nullptr;
};

class DeformerKernel {
 public:
  // "x86", "wasm" or "portable": which build of the loops this binary carries.
  static const char* pathName();
  // "avx512", "avx2" or "baseline" on x86 (which copy of the loops this processor runs),
  // "simd128" or "baseline" in WebAssembly with vectors, else "baseline".
  static const char* vectorWidth();
  // Every copy this processor can run, widest first; and a switch to one of them (for the
  // tests, which hold each copy to the same bits; false when this processor cannot run it).
  // Not for use while another thread runs a kernel.
  static std::vector<const char*> vectorWidths();
  static bool UseVectorWidth(const char* width);
  static constexpr std::size_t kBlock = 256;

  // Takes the mesh's triangles (kept in their order; triangles naming a vertex that does not
  // exist are left out, as the normal recomputation leaves them out) and plans the
  // streaming pass. All allocation happens here.
  void Plan(std::size_t vertexCount, const std::uint32_t* triangles, std::size_t indexCount);
  bool planned() const { return vertexCount_ > 0; }
  std::size_t vertexCount() const { return vertexCount_; }
  // Vertices and faces kept in flight by the streaming pass (powers of two).
  std::size_t windowSize() const { return window_; }
  std::size_t faceWindowSize() const { return faceWindow_; }
  // True when the plan names ring entries with 16-bit offsets (rings of up to 32,768).
  bool narrowOffsets() const { return !slots16_.empty() || !incident16_.empty(); }

  // Adds pushes to the velocities only.
  void Push(const DeformerArrays& arrays, const VertexPush* pushes, std::size_t count) const;
  // The spring step alone (positions and velocities; nothing written out).
  void Step(const DeformerArrays& arrays, const SpringStep& step) const;
  // The current positions and their recomputed normals written to `out`.
  void Normals(const DeformerArrays& arrays, const FrameOutput& out);

  // One frame: the pushes in `before`, the spring step, the pushes in `after`, then the
  // positions and the recomputed normals written to `out`.
  void Frame(const DeformerArrays& arrays, const VertexPush* before, std::size_t beforeCount,
             const SpringStep& step, const VertexPush* after, std::size_t afterCount, const FrameOutput& out);

  // Velocities that decay below 1e-38 (denormal floats) make every operation on them many
  // times slower; flushing them to zero during a frame changes only such values.
  bool flushDenormals = true;

 private:
  void RunFrame(const DeformerArrays& arrays, const VertexPush* before, std::size_t beforeCount,
                const SpringStep* step, const VertexPush* after, std::size_t afterCount, const FrameOutput& out);

  std::size_t vertexCount_ = 0;
  std::size_t window_ = 0;
  // Triangles as ring slots (float offsets) of their three vertices.
  std::vector<std::uint32_t> slots_;
  // After block k is stepped: the faces of triangles [triEnd_[k-1], triEnd_[k]) are worked
  // out and vertices [normEnd_[k-1], normEnd_[k]) are finished (a multiple of kGroup, or n).
  std::vector<std::uint32_t> triEnd_;
  std::vector<std::uint32_t> normEnd_;
  // Vertices are finished kGroup at a time: group g gathers rows [groupStart_[g],
  // groupStart_[g + 1]) of incident_, each row one face-ring offset per lane (the zero face
  // where a vertex has fewer faces than the group's widest).
  static constexpr std::size_t kGroup = 8;
  std::vector<std::uint32_t> groupStart_;
  std::vector<std::uint32_t> incident_;
  // slots_ and incident_ as halved 16-bit offsets, when the rings are small enough (then the
  // 32-bit forms are empty).
  std::vector<std::uint16_t> slots16_;
  std::vector<std::uint16_t> incident16_;
  std::size_t faceWindow_ = 0;
  // Ring buffers of 4 floats an entry: positions in flight (`window_` entries) and faces in
  // flight (`faceWindow_` entries and one zero face after them).
  struct AlignedDelete {
    void operator()(float* p) const;
  };
  std::unique_ptr<float[], AlignedDelete> ringPositions_;
  std::unique_ptr<float[], AlignedDelete> ringFaces_;
};

}  // namespace body
