#pragma once
// Where a frame's drawing time goes, for the render benchmark. While one is attached the
// renderer waits for the GPU after each pass and adds the time under the pass's name
// (opaque surfaces under their object's name); with `perPass` off it only waits once at
// the end of the frame, so that a frame's time is its whole cost.

#include <string>
#include <utility>
#include <vector>

#include "render/FrameTimes.h"

namespace engine {

class PassTimes {
 public:
  // The renderer's hook; null (the default) costs nothing.
  static PassTimes*& Attached() {
    static PassTimes* attached = nullptr;
    return attached;
  }

  bool perPass = true;
  // In the order first seen.
  std::vector<std::pair<std::string, FrameTimes>> passes;

  FrameTimes& Pass(const std::string& name) {
    for (auto& entry : passes)
      if (entry.first == name) return entry.second;
    passes.emplace_back(name, FrameTimes{});
    return passes.back().second;
  }
};

}  // namespace engine
