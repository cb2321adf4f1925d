#pragma once
// Outside text echoed in a message (a script line, a settings value, a host answer): its
// control bytes and DEL become \n, \t, \r or \xNN, so bad input can neither break the log
// into false lines nor send escape codes to a terminal. Everything else is kept as it is.

#include <string>
#include <string_view>

namespace engine {

std::string EscapeControlBytes(std::string_view text);

}  // namespace engine
