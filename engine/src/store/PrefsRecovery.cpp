#include "store/PrefsRecovery.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/SafeFile.h"
#include "store/PrefsConnection.h"

namespace engine::internal::prefs {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A look at the file before anything may write to it: a damaged store must be kept aside
// exactly as it was, and switching the journal already rewrites its header.
int CheckUntouched(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(check);
      if (rc == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        rc = verdict && std::string_view(verdict) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
      }
    }
    sqlite3_finalize(check);
  }
  sqlite3_close_v2(db);
  return rc;
}

// A store file that is not a database (or is damaged) would otherwise stop every later run
// from keeping its settings and coins; it is moved out of the way as it was, never deleted,
// and its logs with it (beside a new store they would be rolled into it, or deleted).
std::string KeepBrokenStoreAside(const std::string& path, std::string& error) {
  try {
    const std::string keptAs = KeepAside(path);
    std::error_code ec;
    for (const char* log : {"-wal", "-journal"})
      if (fs::exists(fs::symlink_status(path + log, ec))) fs::rename(path + log, keptAs + log, ec);
    fs::remove(path + "-shm", ec);
    return keptAs;
  } catch (const std::exception& e) {
    error = e.what();
    return {};
  }
}

// What a store file is when it is neither a plain file nor absent ("a pipe"); empty otherwise.
std::string OddKind(const std::string& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  if (S_ISFIFO(st.st_mode)) return "a pipe";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISLNK(st.st_mode)) return "a link";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a device";
}

constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// Moves aside every store file at `path` that is no plain file, before SQLite opens any: it
// would wait for ever on a pipe (its damage check reads the file, and the journal beside it),
// and a link could lead it anywhere. False (logged) when one cannot be moved.
bool KeepOddFilesAside(const std::string& path) {
  if (const std::string kind = OddKind(path); !kind.empty()) {
    std::string error;
    const std::string keptAs = KeepBrokenStoreAside(path, error);
    if (keptAs.empty()) {
      Log::Error(fmt::format("PlayerPrefs: \"{}\" is {}, not a store, and could not be moved aside ({}); "
                             "preferences are kept in memory only",
                             path, kind, error));
      return false;
    }
    Log::Warning(fmt::format("PlayerPrefs: \"{}\" is {}, not a store; kept it as \"{}\" and started a new store", path,
                             kind, keptAs));
  }
  for (const char* companion : kCompanions) {
    const std::string file = path + companion;
    const std::string kind = OddKind(file);
    if (kind.empty()) continue;
    try {
      const std::string keptAs = KeepAside(file);
      Log::Warning(fmt::format("PlayerPrefs: \"{}\" is {}, not a file of the store; kept it as \"{}\"", file, kind,
                               keptAs));
    } catch (const std::exception& e) {
      Log::Error(fmt::format("PlayerPrefs: \"{}\" is {}, not a file of the store, and could not be moved aside ({}); "
                             "preferences are kept in memory only",
                             file, kind, e.what()));
      return false;
    }
  }
  return true;
}

}  // namespace

std::string OddStoreFile(const std::string& path) {
  if (const std::string kind = OddKind(path); !kind.empty()) return fmt::format("\"{}\" is {}, not a store", path, kind);
  for (const char* companion : kCompanions)
    if (const std::string kind = OddKind(path + companion); !kind.empty())
      return fmt::format("\"{}{}\" is {}, not a file of the store", path, companion, kind);
  return {};
}

bool LookBeforeOpening(const std::string& path, Clock::time_point until) {
  if (!KeepOddFilesAside(path)) return false;
  // Damage is looked for before anything writes, so a damaged file is kept aside as it was.
  std::error_code ec;
  int rc = fs::exists(path, ec) ? CheckUntouched(path) : SQLITE_OK;
  while (IsLock(rc) && Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    rc = CheckUntouched(path);
  }
  if (IsDamage(rc)) {
    std::string error;
    const std::string keptAs = KeepBrokenStoreAside(path, error);
    if (keptAs.empty()) {
      Log::Error(fmt::format("PlayerPrefs: \"{}\" is damaged and could not be moved aside ({}); preferences are kept "
                             "in memory only",
                             path, error));
      return false;
    }
    Log::Warning(fmt::format("PlayerPrefs: \"{}\" could not be read; kept it as \"{}\" and started a new store", path,
                             keptAs));
  }
  return true;
}

}  // namespace engine::internal::prefs
