#pragma once
// Frame times gathered without allocating: 0.05 ms steps up to 250 ms (longer frames count
// as 250 ms), read back as percentiles.

#include <algorithm>
#include <array>
#include <cstdint>

namespace engine {

class FrameTimes {
 public:
  static constexpr double kStepMs = 0.05;
  static constexpr int kSteps = 5000;

  void Add(double ms) {
    const int bin = std::clamp(static_cast<int>(ms / kStepMs), 0, kSteps - 1);
    ++bins_[bin];
    ++count_;
  }
  std::uint64_t count() const { return count_; }
  // The time under which `fraction` (0 to 1) of the frames fall, to the step's upper edge;
  // 0 with no frames.
  double Percentile(double fraction) const {
    if (count_ == 0) return 0.0;
    const auto wanted = static_cast<std::uint64_t>(std::max(1.0, fraction * static_cast<double>(count_) + 0.5));
    std::uint64_t seen = 0;
    for (int i = 0; i < kSteps; ++i) {
      seen += bins_[i];
      if (seen >= wanted) return (i + 1) * kStepMs;
    }
    return kSteps * kStepMs;
  }

 private:
  std::array<std::uint32_t, kSteps> bins_{};
  std::uint64_t count_ = 0;
};

}  // namespace engine
