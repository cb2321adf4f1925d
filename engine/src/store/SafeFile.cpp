#include "engine/store/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "core/AppInternal.h"
#include "core/LocalTimeStamp.h"

namespace engine {
namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

std::string FolderOf(const std::string& path) {
  auto folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

// Without this the rename may not survive a power cut even though the data did.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowErrno(errno, fmt::format("cannot open the folder \"{}\" to flush it", folder));
  const int rc = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  // Some file systems cannot flush a folder at all; the rename itself already happened.
  if (rc != 0 && error != EINVAL && error != EROFS) ThrowErrno(error, fmt::format("cannot flush the folder \"{}\"", folder));
}

void WriteAll(int fd, std::string_view contents, const std::string& tmp) {
  const char* p = contents.data();
  std::size_t left = contents.size();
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

enum class FlushToDisk { No, Yes };

// Writes all of `contents` into `fd`, the file just made at `path`, and closes it. Nothing half
// written stays: on any failure the file is closed and removed before the error is thrown.
void FillAndClose(int fd, std::string_view contents, const std::string& path, FlushToDisk flush) {
  try {
    WriteAll(fd, contents, path);
    if (flush == FlushToDisk::Yes && ::fsync(fd) != 0) ThrowErrno(errno, fmt::format("cannot flush \"{}\"", path));
  } catch (...) {
    ::close(fd);
    ::unlink(path.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    ThrowErrno(error, fmt::format("cannot close \"{}\"", path));
  }
}

// O_EXCL with O_CREAT never opens what is already there, a link included (POSIX), so a
// link planted at the name cannot lead the write to its target.
int CreateExclusively(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// A temporary file left by a save that was cut short, or a link put there, is removed (a
// link itself, never its target) and the name is taken anew.
int CreateTemporary(const std::string& tmp) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = CreateExclusively(tmp);
    if (fd >= 0 || errno != EEXIST) return fd;
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return -1;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view contents) {
  const std::string tmp = path + ".tmp";
  const int fd = CreateTemporary(tmp);
  if (fd < 0) ThrowErrno(errno, fmt::format("cannot create \"{}\"", tmp));
  FillAndClose(fd, contents, tmp, FlushToDisk::Yes);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(tmp.c_str());
    ThrowErrno(error, fmt::format("cannot replace \"{}\"", path));
  }
  SyncFolder(FolderOf(path));
  internal::NoteStorageWritten();
}

void WriteNewFile(const std::string& path, std::string_view contents) {
  const int fd = CreateExclusively(path);
  if (fd < 0) ThrowErrno(errno, fmt::format("cannot create \"{}\"", path));
  FillAndClose(fd, contents, path, FlushToDisk::No);
  internal::NoteStorageWritten();
}

std::string KeepAside(const std::string& path) {
  const std::string base = fmt::format("{}.unreadable-{}", path, internal::LocalTimeStamp("%Y%m%d-%H%M%S"));

  for (int n = 1; n < 1000; ++n) {
    const std::string candidate = n == 1 ? base : fmt::format("{}-{}", base, n);
    struct stat st {};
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

std::string ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string_view what) {
  // Without blocking: opening a pipe with no writer would wait for one for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) ThrowErrno(errno, fmt::format("cannot open {}", what));
  auto fail = [&](int error, const std::string& why) {
    ::close(fd);
    ThrowErrno(error, why);
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) fail(errno, fmt::format("cannot read {}", what));
  if (!S_ISREG(st.st_mode))
    fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, fmt::format("cannot read {}, it is not a plain file", what));
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    fail(EFBIG, fmt::format("cannot read {}, it is larger than {} bytes", what, maxBytes));
  std::string text;
  text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, fmt::format("cannot read {}", what));
    }
    // The file may grow while it is read.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes)
      fail(EFBIG, fmt::format("cannot read {}, it is larger than {} bytes", what, maxBytes));
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace engine
