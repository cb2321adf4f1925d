#pragma once
// Writing a file so that a crash at any moment leaves either the old file or the new one,
// and keeping a file that cannot be read out of the way before anything replaces it.

#include <string>
#include <string_view>

// Writes `contents` to "<path>.tmp" in the same folder, flushes it to storage, renames it
// over `path` and flushes the folder. Throws std::system_error naming the failed step; the
// old file is then untouched.
void WriteFileAtomically(const std::string& path, std::string_view contents);

// Renames `path` to a new name beside it ("<path>.unreadable-<date>-<time>", with "-2", "-3"
// ... when taken) and returns that name. Throws std::system_error when it cannot.
std::string KeepAside(const std::string& path);
