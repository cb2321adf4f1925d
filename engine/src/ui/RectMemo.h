#pragma once
// While a scope is open, each interface rectangle and canvas scale is worked out once and
// remembered: a hit test or a drawn frame asks for the same parents' rectangles over and
// over. Only the engine opens one, around work that runs no game code, so nothing that a
// rectangle depends on (placements, scales, the screen size) can change inside.

#include <cstdint>

namespace engine::internal {

class RectMemoScope {
 public:
  RectMemoScope() {
    if (depth_++ == 0) ++epoch_;
  }
  ~RectMemoScope() { --depth_; }
  RectMemoScope(const RectMemoScope&) = delete;
  RectMemoScope& operator=(const RectMemoScope&) = delete;

  // The open scope's number, 0 while none is open (never a scope's number).
  static std::uint64_t epoch() { return depth_ > 0 ? epoch_ : 0; }

 private:
  static inline int depth_ = 0;
  static inline std::uint64_t epoch_ = 0;
};

}  // namespace engine::internal
