#pragma once
// What the preference store does with a file it cannot use before it opens it for writing:
// a damaged store is kept aside exactly as it was, never deleted, and a new one started.

#include <chrono>
#include <string>

namespace engine::internal::prefs {

// Looks at the store file at `path` before anything may write to it, waiting for another
// program's lock until `until`. A damaged file is moved aside (with its write-ahead log) and
// named in a warning. False (logged) when a damaged file cannot be moved aside: the store
// must then stay in memory.
bool LookBeforeOpening(const std::string& path, std::chrono::steady_clock::time_point until);

}  // namespace engine::internal::prefs
