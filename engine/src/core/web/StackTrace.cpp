// Stack traces in a browser: the WebAssembly frames of the JavaScript engine's own stack. A
// throw is not recorded (the C++ runtime's throw cannot be wrapped in a static WebAssembly
// link), so an exception entry shows the stack where it was caught. The exception's type is
// asked of the exception itself (the browser's exceptions keep no current type to ask).
#include <cxxabi.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/ThrowTrace.h"

namespace engine::internal {

std::string ThrowStackTrace() { return {}; }

std::string StackTraceHere(int skipFrames) {
  const int flags = EM_LOG_C_STACK | EM_LOG_NO_PATHS;
  const int size = emscripten_get_callstack(flags, nullptr, 0);
  if (size <= 0) return {};
  std::vector<char> text(static_cast<std::size_t>(size));
  emscripten_get_callstack(flags, text.data(), size);
  // Lines read "    at name (file.wasm:wasm-function[12]:0x3f4)"; the first is this function.
  std::istringstream lines(std::string(text.data()));
  std::string line, out;
  int frame = 0;
  while (std::getline(lines, line)) {
    const auto at = line.find("at ");
    if (at == std::string::npos || line.find("wasm") == std::string::npos) continue;
    if (frame++ < skipFrames) continue;
    out += "  " + line.substr(at) + "\n";
  }
  return out;
}

std::string CurrentExceptionType() {
  if (!std::current_exception()) return {};
  try {
    throw;
  } catch (const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
  } catch (...) {
    return {};
  }
}

}  // namespace engine::internal
