#pragma once
// The present moment in the machine's local time, as the names of files the engine makes show
// it ("20240131_154502").

#include <string>

namespace engine::internal {

// `format` is a strftime format, such as "%Y%m%d_%H%M%S".
std::string LocalTimeStamp(const char* format);

}  // namespace engine::internal
