#pragma once
// Stack traces as the log prints them, one "  at function  (binary)" line a frame. Each
// platform has its own (core/desktop/StackTrace.cpp, core/web/StackTrace.cpp); an empty string
// where the platform cannot tell.
#include <string>

namespace engine::internal {
// The stack recorded at the latest throw on this thread (the throw itself left out).
std::string ThrowStackTrace();
// The stack of the caller, leaving out `skipFrames` frames (1: this function's own).
std::string StackTraceHere(int skipFrames);
// The type of the exception being handled, demangled ("std::runtime_error"); empty when none.
std::string CurrentExceptionType();
}  // namespace engine::internal
