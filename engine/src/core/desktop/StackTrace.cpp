// Stack traces on the desktop: glibc's backtrace, the symbols demangled.
#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/ThrowTrace.h"
#include "core/desktop/ThrowFrames.h"

namespace engine::internal {
namespace {

// The innermost calls are kept when the stack is deeper than this.
constexpr int kMaxFrames = 48;

std::string Demangle(const char* symbol) {
  // backtrace_symbols gives "binary(mangled+0x12) [0xaddr]".
  std::string line = symbol;
  auto open = line.find('(');
  auto plus = line.find('+', open == std::string::npos ? 0 : open);
  // With no name between the parenthesis and the plus, as in "game(+0x12)", there is nothing to
  // demangle and the raw line is kept.
  if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return line;
  std::string mangled = line.substr(open + 1, plus - open - 1);
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                    std::free);
  if (status != 0 || !demangled) return line;
  return std::string(demangled.get()) + "  (" + line.substr(0, open) + ")";
}

std::string FormatTrace(void* const* frames, int count, int skip) {
  std::string out;
  char** symbols = backtrace_symbols(frames, count);
  if (!symbols) return out;
  for (int i = skip; i < count; ++i) {
    out += "  at ";
    out += Demangle(symbols[i]);
    out += '\n';
  }
  // The array and its strings are one malloc block, so a single free releases both, and only after
  // the last string has been read.
  std::free(symbols);
  return out;
}
}  // namespace

std::string ThrowStackTrace() {
  int count = 0;
  // The record belongs to the calling thread and stays after the exception is caught, until the
  // next throw there.
  void* const* frames = LastThrowFrames(count);
  if (count == 0) return {};
  // Frame 0 is the __cxa_throw wrapper that took the record.
  return FormatTrace(frames, count, 1);
}

// This function is itself frame 0, so a skip of 1 starts the trace at its caller.
std::string StackTraceHere(int skipFrames) {
  void* frames[kMaxFrames];
  int count = backtrace(frames, kMaxFrames);
  return FormatTrace(frames, count, skipFrames);
}

std::string CurrentExceptionType() {
  // Null when no exception is being handled, which gives an empty string.
  const std::type_info* info = abi::__cxa_current_exception_type();
  if (!info) return {};
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(info->name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : info->name();
}

}  // namespace engine::internal
