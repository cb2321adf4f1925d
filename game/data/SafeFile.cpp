/*
 * Replaces a file by way of a temporary file beside it, and moves a file aside under a
 * time-stamped name. The replacement must run in the order write, flush, close, rename, flush
 * folder, so the final name never points at half-written data. Failures become std::system_error
 * built from errno.
 */
#include "game/data/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

// A bare "a.txt" has an empty parent path, which open() would reject, so it becomes ".".
std::string FolderOf(const std::string& path) {
  auto folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

// Without this the rename may not survive a power cut even though the data did.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowErrno(errno, fmt::format("cannot open the folder \"{}\" to flush it", folder));
  const int rc = ::fsync(fd);
  // Saved first, because close() may overwrite errno.
  const int error = errno;
  ::close(fd);
  // Some file systems cannot flush a folder at all; the rename itself already happened.
  if (rc != 0 && error != EINVAL && error != EROFS) ThrowErrno(error, fmt::format("cannot flush the folder \"{}\"", folder));
}

void WriteAll(int fd, std::string_view contents, const std::string& tmp) {
  const char* p = contents.data();
  std::size_t left = contents.size();
  // write() may take fewer bytes than asked: if 4 of 10 go out, p moves on 4 and 6 are left. Empty
  // contents skip the loop.
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, fmt::format("cannot write \"{}\"", tmp));
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view contents) {
  const std::string tmp = path + ".tmp";
  // O_TRUNC discards what an interrupted earlier run left under this name.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) ThrowErrno(errno, fmt::format("cannot create \"{}\"", tmp));
  try {
    WriteAll(fd, contents, tmp);
    // Flushed before the rename, or a power cut could leave the new name on missing data.
    if (::fsync(fd) != 0) ThrowErrno(errno, fmt::format("cannot flush \"{}\"", tmp));
  } catch (...) {
    ::close(fd);
    ::unlink(tmp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(tmp.c_str());
    ThrowErrno(error, fmt::format("cannot close \"{}\"", tmp));
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(tmp.c_str());
    ThrowErrno(error, fmt::format("cannot replace \"{}\"", path));
  }
  SyncFolder(FolderOf(path));
}

std::string KeepAside(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = fmt::format("{}.unreadable-{}", path, stamp);

  for (int n = 1; n < 1000; ++n) {
    const std::string candidate = n == 1 ? base : fmt::format("{}-{}", base, n);
    struct stat st {};
    // rename() would silently replace an existing file, so only a name that gives ENOENT is used.
    // lstat also counts a dangling link as taken.
    if (::lstat(candidate.c_str(), &st) == 0) continue;
    if (errno != ENOENT) ThrowErrno(errno, fmt::format("cannot look at \"{}\"", candidate));
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
      ThrowErrno(errno, fmt::format("cannot keep \"{}\" aside as \"{}\"", path, candidate));
    }
    SyncFolder(FolderOf(path));
    return candidate;
  }
  ThrowErrno(EEXIST, fmt::format("no free name to keep \"{}\" aside", path));
}
