#pragma once
// A blob's arrays planned for the deformer's kernel, with room for the interleaved positions
// and normals a frame writes: what the body's benchmarks run frames over.

#include <vector>

#include "game/body/BlobMesh.h"
#include "game/body/DeformerKernel.h"

namespace bench {

struct KernelBody {
  body::Vec3Array original, displaced, velocities;
  body::DeformerKernel kernel;
  std::vector<float> interleaved;

  explicit KernelBody(const body::BlobMeshData& blob) {
    const std::size_t n = blob.positions.size();
    original.Assign(blob.positions.data(), n);
    displaced.Assign(blob.positions.data(), n);
    velocities.Resize(n);
    kernel.Plan(n, blob.triangles.data(), blob.triangles.size());
    interleaved.assign(6 * n, 0.0f);
  }
  body::DeformerArrays arrays() { return {&original, &displaced, &velocities}; }
  body::FrameOutput out() { return {interleaved.data(), 6, interleaved.data() + 3, 6}; }
};

}  // namespace bench
