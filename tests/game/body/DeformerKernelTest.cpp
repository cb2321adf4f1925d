// The fast kernel against the plain loop, bit for bit, over many randomized frames.
#include "game/body/DeformerKernel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/body/BlobMesh.h"
#include "game/body/DeformerReference.h"

namespace {

using body::DeformerArrays;
using body::DeformerKernel;
using body::DeformerReference;
using body::FrameOutput;
using body::SpringStep;
using body::SurfaceWaves;
using body::Vec3Array;
using body::VertexPush;

// Runs the fast deformer kernel beside a plain reference on the same random pushes, spring steps
// and waves, and compares positions, velocities and written output by their bits. Both start from
// one set of rest positions and carry their state from frame to frame, so one wrong rounding would
// be seen at once or spread later. The kernel has to be planned for a vertex count and triangle
// list before it runs a frame. Further tests cover its normals, window size, floating-point state
// and size checks, and then the blob mesh itself: closed, outward-facing and without a texture
// seam.
struct Fixture {
  std::vector<glm::vec3> rest;
  std::vector<std::uint32_t> triangles;
};

Fixture Blob(int level) {
  auto data = body::MakeBlobMeshData({.level = level});
  return {data.positions, data.triangles};
}

// Triangles in no useful order, some naming missing vertices, some degenerate: the kernel
// must fall back to finishing normals late and still match.
Fixture Soup(std::size_t n, std::size_t triangleCount, std::mt19937& rng) {
  Fixture f;
  std::uniform_real_distribution<float> coord(-1.0f, 1.0f);
  for (std::size_t i = 0; i < n; ++i) f.rest.emplace_back(coord(rng), coord(rng), coord(rng));
  // Both bounds are inclusive, so n, n + 1 and n + 2 can be drawn: three indices that name no
  // vertex.
  std::uniform_int_distribution<std::uint32_t> index(0, static_cast<std::uint32_t>(n + 2));
  for (std::size_t t = 0; t < triangleCount * 3; ++t) f.triangles.push_back(index(rng));
  f.triangles.push_back(0);  // a dangling index that makes no triangle
  return f;
}

// Comparing bits is stricter than comparing floats: 0.0 and -0.0 differ here, while a NaN matches
// a NaN with the same bits.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A failed ASSERT returns from this helper only, so the caller has to ask for fatal failures
// itself before going on.
void ExpectSame(const Vec3Array& fast, const std::vector<glm::vec3>& plain, const char* what, int frame) {
  ASSERT_EQ(fast.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i)
    for (int k = 0; k < 3; ++k)
      ASSERT_EQ(Bits(fast.Get(i)[k]), Bits(plain[i][k]))
          << what << " vertex " << i << " axis " << k << " frame " << frame << ": " << fast.Get(i)[k] << " vs "
          << plain[i][k];
}

void ExpectSameBuffer(const std::vector<float>& fast, const std::vector<float>& plain, const char* what, int frame) {
  ASSERT_EQ(fast.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i)
    ASSERT_EQ(Bits(fast[i]), Bits(plain[i])) << what << " float " << i << " frame " << frame;
}

VertexPush RandomPush(std::mt19937& rng, const std::vector<glm::vec3>& near) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  VertexPush p;
  // Scaling by size - 1 keeps the index in range even if the draw rounds up to 1, and a single
  // vertex always gives index 0. An empty list would wrap around, so near must hold at least one
  // vertex.
  glm::vec3 at = near[static_cast<std::size_t>(unit(rng) * (near.size() - 1))];
  // Sometimes exactly on a vertex (the zero-direction case), mostly just off the surface.
  p.point = unit(rng) < 0.1f ? at : at * (1.0f + 0.3f * unit(rng));
  // Forces run from -12 to 28, so about three pushes in ten have the opposite sign.
  p.force = (unit(rng) - 0.3f) * 40.0f;
  // One push in ten has no duration; the others last from 0.005 to 0.055.
  p.dt = unit(rng) < 0.1f ? 0.0f : 0.005f + 0.05f * unit(rng);
  p.uniformScale = 0.5f + 2.0f * unit(rng);
  return p;
}

// The seed fixes every draw, so a failing frame number can be reached again with the same fixture.
// Adding or reordering a draw changes all the frames after it.
void RunRandomFrames(const Fixture& f, std::uint32_t seed, int frames) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const std::size_t n = f.rest.size();

  DeformerReference plain;
  plain.Reset(f.rest, f.triangles);
  Vec3Array original, displaced, velocities;
  original.Assign(f.rest.data(), n);
  displaced.Assign(f.rest.data(), n);
  velocities.Resize(n);
  DeformerKernel kernel;
  kernel.Plan(n, f.triangles.data(), f.triangles.size());
  // The kernel works in place through these pointers: displaced and velocities hold the state
  // compared after each frame, while original keeps the rest shape.
  const DeformerArrays arrays{&original, &displaced, &velocities};

  // Waves on the drawn surface in some frames: random parts, as a ripple would give.
  Vec3Array cosPart, sinPart;
  cosPart.Resize(n);
  sinPart.Resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    cosPart.Set(i, glm::vec3(unit(rng), unit(rng), unit(rng)) * 0.05f);
    sinPart.Set(i, glm::vec3(unit(rng), unit(rng), -unit(rng)) * 0.05f);
  }

  // Six floats a vertex, position then normal, for the interleaved layout; the separate buffers
  // below take three each.
  std::vector<float> plainInterleaved(6 * n), fastInterleaved(6 * n);
  std::vector<float> plainPos(3 * n), plainNrm(3 * n), fastPos(3 * n), fastNrm(3 * n);

  for (int frame = 0; frame < frames; ++frame) {
    std::vector<VertexPush> before, after;
    // Truncation gives 0, 1 or 2 pushes. They are aimed at the reference's current surface, which
    // the kernel's equals as long as the frames before have matched.
    for (int k = static_cast<int>(unit(rng) * 3); k > 0; --k) before.push_back(RandomPush(rng, plain.displacedVertices));
    for (int k = static_cast<int>(unit(rng) * 3); k > 0; --k) after.push_back(RandomPush(rng, plain.displacedVertices));
    SpringStep step;
    step.springForce = 5.0f + 40.0f * unit(rng);
    // Now and then a damping rate times dt above 1, which flips velocities.
    step.damping = unit(rng) < 0.1f ? 10.2f : 1.0f + 9.0f * unit(rng);
    // Each condition makes its own draw: about 5% of steps are 0, 9.5% are 0.1 and the rest lie
    // between 0.01 and 0.04. Only 0.1 together with damping 10.2 passes 1 (1.02), which is about
    // one frame in a hundred.
    step.dt = unit(rng) < 0.05f ? 0.0f : unit(rng) < 0.1f ? 0.1f : 0.01f + 0.03f * unit(rng);
    step.uniformScale = unit(rng) < 0.5f ? 1.0f : 0.5f + 2.0f * unit(rng);

    // Even frames write interleaved with a stride of 6 and normals starting at float 3; odd frames
    // write two packed buffers.
    const bool interleaved = frame % 2 == 0;
    FrameOutput plainOut = interleaved ? FrameOutput{plainInterleaved.data(), 6, plainInterleaved.data() + 3, 6}
                                       : FrameOutput{plainPos.data(), 3, plainNrm.data(), 3};
    FrameOutput fastOut = interleaved ? FrameOutput{fastInterleaved.data(), 6, fastInterleaved.data() + 3, 6}
                                      : FrameOutput{fastPos.data(), 3, fastNrm.data(), 3};
    SurfaceWaves waves{&cosPart, &sinPart, std::cos(0.3f * frame), std::sin(0.3f * frame)};
    // Frames 1, 4, 7, 10 and so on are odd and even in turn, so waves meet both output layouts.
    if (frame % 3 == 1) plainOut.waves = fastOut.waves = &waves;
    if (frame % 7 == 3) {
      // A frame with pushes only between the frame steps.
      for (const auto& p : before) plain.Push(p);
      // The kernel takes as one batch what the reference takes push by push. The list is then
      // cleared, or the frame below would apply the same pushes again.
      kernel.Push(arrays, before.data(), before.size());
      before.clear();
    }
    plain.Frame(before.data(), before.size(), step, after.data(), after.size(), plainOut);
    kernel.Frame(arrays, before.data(), before.size(), step, after.data(), after.size(), fastOut);

    ExpectSame(displaced, plain.displacedVertices, "position", frame);
    ExpectSame(velocities, plain.vertexVelocities, "velocity", frame);
    if (interleaved) {
      ExpectSameBuffer(fastInterleaved, plainInterleaved, "interleaved", frame);
    } else {
      ExpectSameBuffer(fastPos, plainPos, "positions out", frame);
      ExpectSameBuffer(fastNrm, plainNrm, "normals out", frame);
    }
    // Once the two states differ, every later frame would differ too and bury the first cause.
    if (testing::Test::HasFatalFailure()) return;
  }
}

// Runs `body` once with every copy of the loops this processor can run.
template <class Body>
void WithEveryCopyOfTheLoops(Body body) {
  const char* picked = DeformerKernel::vectorWidth();
  for (const char* width : DeformerKernel::vectorWidths()) {
    SCOPED_TRACE(testing::Message() << width << " loops");
    ASSERT_TRUE(DeformerKernel::UseVectorWidth(width));
    body();
    if (testing::Test::HasFatalFailure()) break;
  }
  DeformerKernel::UseVectorWidth(picked);
}

TEST(DeformerKernelTest, TheWidestCopyOfTheLoopsIsPickedAndAnyOtherCanBeChosen) {
  const auto widths = DeformerKernel::vectorWidths();
  ASSERT_FALSE(widths.empty());
  EXPECT_STREQ(DeformerKernel::vectorWidth(), widths.front());
  EXPECT_STREQ(widths.back(), "baseline");
  EXPECT_FALSE(DeformerKernel::UseVectorWidth("sse9"));
  EXPECT_STREQ(DeformerKernel::vectorWidth(), widths.front());
}

TEST(DeformerKernelTest, MatchesThePlainLoopBitForBitOnTheBlob) {
  // Level 0 has fewer vertices than one group of eight and 1 fewer than a block; 3 and 5 are
  // the play scene's sizes.
  const struct {
    int level;
    std::uint32_t seed;
    int frames;
  } cases[] = {{0, 5u, 40}, {1, 6u, 40}, {3, 1u, 300}, {5, 2u, 60}};
  WithEveryCopyOfTheLoops([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "level " << c.level);
      RunRandomFrames(Blob(c.level), c.seed, c.frames);
    }
  });
}

TEST(DeformerKernelTest, MatchesThePlainLoopOnMeshesInAnyTriangleOrder) {
  WithEveryCopyOfTheLoops([] {
    std::mt19937 rng(7);
    // Sizes that leave partial blocks and groups and a vertex count that is not a multiple
    // of four; triangles that name a vertex twice (or three times, with one vertex).
    for (std::size_t n : {1u, 3u, 5u, 9u, 255u, 257u, 1031u}) {
      SCOPED_TRACE(n);
      RunRandomFrames(Soup(n, 2 * n + 1, rng), static_cast<std::uint32_t>(n), 40);
    }
    // Triangles that span a mesh too large for 16-bit ring offsets: the 32-bit form.
    const Fixture large = Soup(40000, 80001, rng);
    DeformerKernel plan;
    plan.Plan(large.rest.size(), large.triangles.data(), large.triangles.size());
    EXPECT_FALSE(plan.narrowOffsets());
    RunRandomFrames(large, 40000u, 3);
  });
}

TEST(DeformerKernelTest, NormalsAreThoseTheMeshRecomputes) {
  // The deformer's own normals equal the engine's recomputation of the same positions, so a
  // body looks the same whichever of the two last wrote its normals.
  Fixture f = Blob(4);
  const std::size_t n = f.rest.size();
  Vec3Array original, displaced, velocities;
  original.Assign(f.rest.data(), n);
  displaced.Assign(f.rest.data(), n);
  velocities.Resize(n);
  DeformerKernel kernel;
  kernel.Plan(n, f.triangles.data(), f.triangles.size());
  VertexPush push{f.rest[10] * 1.1f, -10.0f, 0.02f, 1.0f};
  std::vector<glm::vec3> positions(n), normals(n);
  // The stride of 3 relies on glm::vec3 being three packed floats, so a vector of them can be
  // written as a plain float array.
  FrameOutput out{&positions[0].x, 3, &normals[0].x, 3};
  for (int frame = 0; frame < 5; ++frame)
    kernel.Frame({&original, &displaced, &velocities}, &push, 1, SpringStep{20, 5, 0.02f, 1}, nullptr, 0, out);

  engine::Mesh mesh;
  // Each frame overwrote the output, so these are the positions of the fifth, the same ones the
  // kernel's last normals belong to.
  mesh.SetVertices(positions);
  mesh.SetTriangles(f.triangles);
  mesh.RecalculateNormals();
  for (std::size_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) ASSERT_EQ(Bits(normals[i][k]), Bits(mesh.normals()[i][k])) << i;
}

TEST(DeformerKernelTest, TheStreamingPassKeepsOnlyAFewRingsOfTheBlobInFlight) {
  Fixture f = Blob(7);
  DeformerKernel kernel;
  kernel.Plan(f.rest.size(), f.triangles.data(), f.triangles.size());
  EXPECT_LE(kernel.windowSize(), f.rest.size() / 16);
  EXPECT_LE(kernel.faceWindowSize(), f.triangles.size() / 3 / 16);
  EXPECT_TRUE(kernel.narrowOffsets()) << "the blob's rings are named by 16-bit offsets";
}

TEST(DeformerKernelTest, FlushingDenormalsLeavesTheCallersControlStateAsItWas) {
  const std::uint64_t before = body::ScopedDenormalFlush::ControlState();
  Fixture f = Blob(1);
  Vec3Array original, displaced, velocities;
  original.Assign(f.rest.data(), f.rest.size());
  displaced.Assign(f.rest.data(), f.rest.size());
  velocities.Resize(f.rest.size());
  // A velocity already in the denormal range is flushed inside the frame.
  velocities.Set(0, glm::vec3(1e-40f, 0.0f, 0.0f));
  DeformerKernel kernel;
  kernel.Plan(f.rest.size(), f.triangles.data(), f.triangles.size());
  kernel.Frame({&original, &displaced, &velocities}, nullptr, 0, SpringStep{20, 5, 0.02f, 1}, nullptr, 0, {});
  EXPECT_EQ(body::ScopedDenormalFlush::ControlState(), before);
  // WebAssembly has no flushing mode: its denormals are always kept.
  if (body::ScopedDenormalFlush::supported()) {
    EXPECT_EQ(velocities.Get(0).x, 0.0f);
  }
}

TEST(DeformerKernelTest, RejectsArraysOfTheWrongSize) {
  Fixture f = Blob(1);
  Vec3Array original, displaced, velocities;
  original.Assign(f.rest.data(), f.rest.size());
  displaced.Assign(f.rest.data(), f.rest.size());
  // One short while the other two arrays fit, so a check of those two alone would miss it.
  velocities.Resize(f.rest.size() - 1);
  DeformerKernel kernel;
  kernel.Plan(f.rest.size(), f.triangles.data(), f.triangles.size());
  EXPECT_THROW(kernel.Frame({&original, &displaced, &velocities}, nullptr, 0, {}, nullptr, 0, {}),
               std::invalid_argument);
  EXPECT_THROW(kernel.Plan(0, nullptr, 0), std::invalid_argument);
}

TEST(BlobMeshTest, IsAClosedSmoothBodyAtEveryLevel) {
  for (int level : {4, 5, 6, 7}) {
    auto data = body::MakeBlobMeshData({.level = level});
    ASSERT_EQ(data.positions.size(), static_cast<std::size_t>(body::BlobVertexCount(level)));
    // Closed: every edge is shared by exactly two triangles, in opposite directions.
    std::vector<std::uint64_t> edges, reversed;
    for (std::size_t t = 0; t < data.triangles.size(); t += 3)
      for (int k = 0; k < 3; ++k) {
        // A directed edge packs into one number, start in the high half and end in the low:
        // triangle 0, 1, 2 gives 0 to 1, 1 to 2 and 2 to 0. The indices are widened to 64 bits
        // first, since a 32-bit value cannot be shifted by 32.
        std::uint64_t a = data.triangles[t + k], b = data.triangles[t + (k + 1) % 3];
        edges.push_back(a << 32 | b);
        reversed.push_back(b << 32 | a);
      }
    std::sort(edges.begin(), edges.end());
    std::sort(reversed.begin(), reversed.end());
    // Sorting has put equal edges side by side. Both checks are needed: a triangle listed twice
    // together with its neighbours would still equal its own reversal, and only this one catches
    // it.
    EXPECT_EQ(std::adjacent_find(edges.begin(), edges.end()), edges.end()) << "an edge used twice the same way";
    EXPECT_EQ(edges, reversed) << "an open edge at level " << level;
    // Outward normals, and flatter than it is wide.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
      // Outward is measured from the origin, so the body has to surround it.
      ASSERT_GT(glm::dot(data.normals[i], data.positions[i]), 0.0f) << i;
      lo = glm::min(lo, data.positions[i]);
      hi = glm::max(hi, data.positions[i]);
    }
    EXPECT_LT(hi.y - lo.y, 0.8f * (hi.x - lo.x));
  }
  EXPECT_THROW(body::MakeBlobMeshData({.level = 12}), std::invalid_argument);
}

TEST(BlobMeshTest, UvIsContinuousAcrossEveryEdgeAwayFromTheBottomPole) {
  // No seam: neighbours get neighbouring texture coordinates, so a repeating texture tiles
  // without a visible cut.
  auto data = body::MakeBlobMeshData({.level = 5});
  float worst = 0.0f;
  for (std::size_t t = 0; t < data.triangles.size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      auto a = data.triangles[t + k], b = data.triangles[t + (k + 1) % 3];
      // An edge is skipped when either end lies below -0.5, so those crossing that height are left
      // out too.
      if (data.positions[a].y < -0.5f || data.positions[b].y < -0.5f) continue;
      worst = std::max(worst, glm::length(data.uv[a] - data.uv[b]));
    }
  // A seam would jump by a whole tile or more.
  EXPECT_LT(worst, 0.25f);
}

}  // namespace
