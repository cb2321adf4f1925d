#pragma once
// What the preference store does with a file it cannot use before it opens it for writing:
// a damaged store is kept aside exactly as it was, never deleted, and a new one started.

#include <chrono>
#include <string>

namespace engine::internal::prefs {

// Looks at the store file at `path` before anything may write to it, waiting for another
// program's lock until `until`. Anything at the store's names that is no plain file (a pipe,
// a folder, a link) is moved aside unopened, and a damaged file is moved aside with its logs;
// each is named in a warning. False (logged) when one cannot be moved aside: the store must
// then stay in memory.
bool LookBeforeOpening(const std::string& path, std::chrono::steady_clock::time_point until);

// Says which of the store's files at `path` is no plain file ("\"...-wal\" is a pipe, not a
// file of the store"); empty when each is a plain file or absent. SQLite must not open the
// store then: it could wait on a pipe for ever.
std::string OddStoreFile(const std::string& path);

}  // namespace engine::internal::prefs
