#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/EscapeControlBytes.h"

namespace engine {
namespace {

int& LockFd() {
  static int fd = -1;
  return fd;
}

// What is wrong with a lock file's name that cannot be opened (`error`) or is no plain file.
std::string WhatIsWrong(const std::string& path, int error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) return "its lock file gloopery.lock is a link";
    if (S_ISDIR(st.st_mode)) return "its lock file gloopery.lock is a folder";
    if (!S_ISREG(st.st_mode)) return "its lock file gloopery.lock is not a plain file";
  }
  return std::string("its lock file gloopery.lock cannot be made: ") + std::strerror(error);
}

}  // namespace

FolderLock::Result FolderLock::Take(const std::string& folder, std::string* why) {
  Release();
  const std::string path = (std::filesystem::path(folder) / "gloopery.lock").string();
  // O_NONBLOCK: a pipe at the name would otherwise be waited on.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    const int error = errno;
    // A folder that cannot hold the lock file (read-only) cannot have its data overwritten
    // by a second copy either: nothing would be saved there.
    if (error == EROFS || error == EACCES) return Result::Taken;
    if (why) *why = WhatIsWrong(path, error);
    return Result::Unusable;
  }
  if (struct stat st {}; ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = errno;
    ::close(fd);
    if (why) *why = WhatIsWrong(path, error);
    return Result::Unusable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (why) {
      char text[32] = {};
      const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
      std::string pid = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
      while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
      *why = pid.empty() ? "another process" : "process " + EscapeControlBytes(pid);  // written by anyone
    }
    ::close(fd);
    return Result::InUse;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  LockFd() = fd;
  return Result::Taken;
}

void FolderLock::Release() {
  if (LockFd() >= 0) ::close(LockFd());
  LockFd() = -1;
}

}  // namespace engine
