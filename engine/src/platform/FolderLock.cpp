#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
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

}  // namespace

bool FolderLock::Take(const std::string& folder, std::string* holder) {
  Release();
  const std::string path = (std::filesystem::path(folder) / "gloopery.lock").string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    // A folder that cannot hold the lock file (read-only) cannot have its data overwritten
    // by a second copy either: nothing would be saved there.
    if (errno == EROFS || errno == EACCES) return true;
    if (holder) *holder = std::string("the lock file cannot be made: ") + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (holder) {
      char text[32] = {};
      const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
      std::string pid = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
      while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
      *holder = pid.empty() ? "another process" : "process " + EscapeControlBytes(pid);  // written by anyone
    }
    ::close(fd);
    return false;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  LockFd() = fd;
  return true;
}

void FolderLock::Release() {
  if (LockFd() >= 0) ::close(LockFd());
  LockFd() = -1;
}

}  // namespace engine
