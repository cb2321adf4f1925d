#include "game/body/DenormalFlush.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace body {

namespace {

#if defined(__x86_64__) || defined(__i386__)
// MXCSR bit 15: flush results to zero; bit 6: read denormal inputs as zero.
constexpr std::uint64_t kFlushBits = 0x8040u;
// Bits 0 to 5 are sticky exception flags that any arithmetic may set; they are no setting.
constexpr std::uint64_t kStatusBits = 0x3fu;
std::uint64_t Read() { return _mm_getcsr(); }
void Write(std::uint64_t state) { _mm_setcsr(static_cast<unsigned>(state)); }
constexpr bool kSupported = true;
#elif defined(__aarch64__)
// FPCR bit 24 (FZ): denormal inputs and results become zero.
constexpr std::uint64_t kFlushBits = std::uint64_t{1} << 24;
constexpr std::uint64_t kStatusBits = 0;  // the status flags live in FPSR
std::uint64_t Read() {
  std::uint64_t state;
  asm volatile("mrs %0, fpcr" : "=r"(state) : : "memory");
  return state;
}
void Write(std::uint64_t state) { asm volatile("msr fpcr, %0" : : "r"(state) : "memory"); }
constexpr bool kSupported = true;
#elif defined(__arm__) && defined(__ARM_FP)
// FPSCR bit 24 (FZ), as on 64-bit ARM; bits 0 to 4 and 7 are sticky exception flags.
constexpr std::uint64_t kFlushBits = std::uint64_t{1} << 24;
constexpr std::uint64_t kStatusBits = 0x9fu;
std::uint64_t Read() {
  std::uint32_t state;
  asm volatile("vmrs %0, fpscr" : "=r"(state) : : "memory");
  return state;
}
void Write(std::uint64_t state) {
  asm volatile("vmsr fpscr, %0" : : "r"(static_cast<std::uint32_t>(state)) : "memory");
}
constexpr bool kSupported = true;
#else
constexpr std::uint64_t kFlushBits = 0;
constexpr std::uint64_t kStatusBits = 0;
std::uint64_t Read() { return 0; }
void Write(std::uint64_t) {}
constexpr bool kSupported = false;
#endif

}  // namespace

ScopedDenormalFlush::ScopedDenormalFlush(bool enable) {
  if (!enable || !kSupported) return;
  saved_ = Read();
  Write(saved_ | kFlushBits);
  active_ = true;
}

ScopedDenormalFlush::~ScopedDenormalFlush() {
  if (active_) Write(saved_);
}

std::uint64_t ScopedDenormalFlush::ControlState() { return Read() & ~kStatusBits; }

bool ScopedDenormalFlush::supported() { return kSupported; }

}  // namespace body
