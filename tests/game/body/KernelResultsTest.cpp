// The slime body gives the same bits on every target and in both builds of its loops (x86
// vectors or plain C++): one fixed press, drag, release and long settle, fingerprinted frame
// by frame. The fingerprints were taken on x86; the portable build on x86 and the arm64 build
// (run under qemu-user in CI) must reproduce them exactly.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "game/body/BlobMesh.h"
#include "game/body/DeformerKernel.h"
#include "game/body/DeformerReference.h"

namespace {

using body::DeformerArrays;
using body::DeformerKernel;
using body::FrameOutput;
using body::SpringStep;
using body::Vec3Array;
using body::VertexPush;

struct Fingerprint {
  std::uint64_t hash = 1469598103934665603ull;
  void Add(float f) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    for (int k = 0; k < 4; ++k) {
      hash ^= (bits >> (8 * k)) & 0xffu;
      hash *= 1099511628211ull;
    }
  }
};

// A held pointer pushes twice a frame at a point just off the surface that slides across
// the top; then the body is let go and settles. A body of size `size` near 1e-37 lives in
// the range where flushing denormals changes values.
std::uint64_t PressDragReleaseSettle(bool flushDenormals, float size) {
  auto blob = body::MakeBlobMeshData({.level = 3});
  for (auto& p : blob.positions) p *= size;
  const std::size_t n = blob.positions.size();
  Vec3Array original, displaced, velocities;
  original.Assign(blob.positions.data(), n);
  displaced.Assign(blob.positions.data(), n);
  velocities.Resize(n);
  DeformerKernel kernel;
  kernel.flushDenormals = flushDenormals;
  kernel.Plan(n, blob.triangles.data(), blob.triangles.size());
  const DeformerArrays arrays{&original, &displaced, &velocities};
  std::vector<float> out(6 * n);
  const FrameOutput frameOut{out.data(), 6, out.data() + 3, 6};

  Fingerprint print;
  const float dt = 1.0f / 60.0f;
  for (int frame = 0; frame < 400; ++frame) {
    const bool held = frame < 90;
    VertexPush pushes[2];
    std::size_t count = 0;
    if (held) {
      const float slide = static_cast<float>(frame) / 90.0f;
      const glm::vec3 at = glm::vec3{0.6f * slide - 0.3f, 0.85f, 0.2f * slide} * size;
      pushes[count++] = VertexPush{at, -7.0f * size, dt, 1.62f};
      pushes[count++] = VertexPush{at, -7.0f * size, dt, 1.62f};
    }
    const SpringStep step{33.0f, held ? 7.0f : 10.2f, dt, 1.62f};
    kernel.Frame(arrays, pushes, count, step, nullptr, 0, frameOut);
    for (float f : out) print.Add(f);
    for (std::size_t i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k) print.Add(velocities.Get(i)[k]);
  }
  return print.hash;
}

void ExpectTheFingerprints() {
  struct Case {
    bool flush;
    float size;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {true, 1.0f, 0xe7c5e92675a71d8dull},
      {false, 1.0f, 0xe7c5e92675a71d8dull},
      {true, 2e-38f, 0x6511d0bff52d24e3ull},
      {false, 2e-38f, 0x903e40656be47c23ull},
  };
  std::uint64_t got[4] = {};
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << (c.flush ? "denormals flushed" : "denormals kept") << ", size " << c.size);
    if (c.flush && !body::ScopedDenormalFlush::supported()) continue;
    got[i] = PressDragReleaseSettle(c.flush, c.size);
    std::printf("fingerprint (%s, size %g): 0x%016llx\n", c.flush ? "flushed" : "kept", c.size,
                static_cast<unsigned long long>(got[i]));
    EXPECT_EQ(got[i], c.expected);
  }
  // The tiny body lives where flushing changes values; otherwise its two cases would prove
  // the same thing twice.
  if (body::ScopedDenormalFlush::supported()) {
    EXPECT_NE(got[2], got[3]);
  }
}

// Every copy of the loops this processor can run (on x86: sixteen-wide, eight-wide and the
// baseline), each held to the same fingerprints.
TEST(KernelResultsTest, AreTheSameBitsOnEveryTargetAndInBothBuildsOfTheLoops) {
  const char* picked = DeformerKernel::vectorWidth();
  for (const char* width : DeformerKernel::vectorWidths()) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(DeformerKernel::UseVectorWidth(width));
    std::printf("kernel path: %s (%s loops)\n", DeformerKernel::pathName(), width);
    ExpectTheFingerprints();
  }
  DeformerKernel::UseVectorWidth(picked);
}

}  // namespace
