/*
 * Formats the current second as local time through strftime.
 */
#include "core/LocalTimeStamp.h"

#include <ctime>

namespace engine::internal {

std::string LocalTimeStamp(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[64];
  const std::size_t length = std::strftime(stamp, sizeof stamp, format, &local);
  // strftime returns 0 when the text and its terminator exceed 64 bytes, which gives an empty
  // string.
  return std::string(stamp, length);
}

}  // namespace engine::internal
