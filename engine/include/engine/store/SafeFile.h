#pragma once
// Files written so that a crash at any moment leaves the old file or the new one, files that
// cannot be read kept out of the way before anything replaces them, and reads of outside
// files that can neither hang nor swallow the machine's memory. Nothing here follows a link
// someone planted where a file is about to be written.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Writes `contents` to "<path>.tmp" in the same folder, flushes it to storage, renames it
// over `path` and flushes the folder. The temporary file is always a new one of our own: a
// stale one is removed first, and a link in its place is removed, never written through.
// Throws std::system_error naming the failed step; the old file is then untouched.
void WriteFileAtomically(const std::string& path, std::string_view contents);

// Creates `path` as a new file and writes `contents`. Anything already at `path` (a file, a
// link) makes it throw std::system_error with std::errc::file_exists and stays as it was.
void WriteNewFile(const std::string& path, std::string_view contents);

// Renames `path` to a new name beside it ("<path>.unreadable-<date>-<time>", with "-2", "-3"
// ... when taken) and returns that name. Throws std::system_error when it cannot.
std::string KeepAside(const std::string& path);

// Reads a whole regular file of at most `maxBytes` bytes. A pipe, a device or a folder is
// refused without waiting on it, and so is a larger file. Throws std::system_error whose
// text starts with `what` ("the script file") and says why.
std::string ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string_view what);

}  // namespace engine
