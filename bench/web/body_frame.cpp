// The slime body's frame in whatever runs this (the browser, for bench/web_bench.py): one
// frame of a held pointer's two pushes, the spring step and the normals, at the blob's sizes
// around the play scene's, with every copy of the loops this build carries.
//
//   build/<web-body dir>/slime_body_frame_bench.js (in a page), or any body-only build's binary
//
// Prints one line a size and copy: the median time a frame over batches of frames.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/body/BlobMesh.h"
#include "game/body/DeformerKernel.h"
#include "../support/KernelBody.h"

namespace {

using body::DeformerArrays;
using body::DeformerKernel;
using body::FrameOutput;
using body::SpringStep;
using body::VertexPush;

double MedianFrameMicroseconds(int level) {
  const auto blob = body::MakeBlobMeshData({.level = level});
  const std::size_t n = blob.positions.size();
  bench::KernelBody kernelBody(blob);
  const DeformerArrays arrays = kernelBody.arrays();
  const FrameOutput frameOut = kernelBody.out();
  const float dt = 1.0f / 60.0f;
  const SpringStep step{33.0f, 7.0f, dt, 1.62f};
  int frame = 0;
  auto run = [&] {
    // The pointer slides across the top, so the body never settles.
    const float slide = static_cast<float>(frame++ % 90) / 90.0f;
    const glm::vec3 at{0.6f * slide - 0.3f, 0.85f, 0.2f * slide};
    const VertexPush pushes[2] = {{at, -7.0f, dt, 1.62f}, {at, -7.0f, dt, 1.62f}};
    kernelBody.kernel.Frame(arrays, pushes, 2, step, nullptr, 0, frameOut);
  };
  for (int i = 0; i < 20; ++i) run();
  // Batches of frames, so that a coarse clock (a browser's, 5 us or more) still measures.
  const int batch = std::max(1, static_cast<int>(200000 / n));
  std::vector<double> perFrame;
  for (int sample = 0; sample < 25; ++sample) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i) run();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    perFrame.push_back(took.count() / batch);
  }
  std::sort(perFrame.begin(), perFrame.end());
  return perFrame[perFrame.size() / 2];
}

}  // namespace

int main() {
  const char* picked = DeformerKernel::vectorWidth();
  for (const char* width : DeformerKernel::vectorWidths()) {
    DeformerKernel::UseVectorWidth(width);
    for (int level : {4, 5, 6}) {
      const double us = MedianFrameMicroseconds(level);
      const int vertices = body::BlobVertexCount(level);
      std::printf("body frame: %s (%s loops), %d vertices: %.1f us, %.2f ns a vertex\n", DeformerKernel::pathName(),
                  width, vertices, us, us * 1000.0 / vertices);
    }
  }
  DeformerKernel::UseVectorWidth(picked);
  return 0;
}
