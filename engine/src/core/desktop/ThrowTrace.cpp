// Records the stack at every throw, so that an exception entry shows where the error was
// thrown and not only where the loop caught it. Chains to the C++ runtime's own throw.
// (No <cxxabi.h>, nor headers that declare __cxa_throw: their declarations differ in
// attributes. The traces are formatted in StackTrace.cpp.)
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <typeinfo>

#include "core/desktop/ThrowFrames.h"

namespace {
constexpr int kMaxFrames = 48;
thread_local void* tFrames[kMaxFrames];
thread_local int tCount = 0;
}  // namespace

namespace engine::internal {
void* const* LastThrowFrames(int& count) {
  count = tCount;
  return tFrames;
}
}  // namespace engine::internal

extern "C" {
using CxaThrow = void (*)(void*, std::type_info*, void (*)(void*));
[[noreturn]] void __cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
  tCount = backtrace(tFrames, kMaxFrames);
  static CxaThrow realThrow = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
  realThrow(object, type, destructor);
  std::abort();
}
}
