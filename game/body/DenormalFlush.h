#pragma once
// Velocities that decay below 1e-38 (denormal floats) make every operation on them many
// times slower. The slime body's loops run with denormals flushed to zero, which changes only
// such values, the same way on every target that can do it.

#include <cstdint>

namespace body {

// Sets flush-to-zero (and denormal inputs read as zero) for its lifetime, when asked, and
// restores the caller's floating-point control state afterwards.
class ScopedDenormalFlush {
 public:
  explicit ScopedDenormalFlush(bool enable);
  ~ScopedDenormalFlush();
  ScopedDenormalFlush(const ScopedDenormalFlush&) = delete;
  ScopedDenormalFlush& operator=(const ScopedDenormalFlush&) = delete;

  // The target's floating-point settings as they are now, without the sticky exception
  // flags (0 where there are none).
  static std::uint64_t ControlState();
  // False on targets without a way to flush: their results differ from the others' in
  // values below 1e-38.
  static bool supported();

 private:
  std::uint64_t saved_ = 0;
  bool active_ = false;
};

}  // namespace body
