#include "store/PrefsRecovery.h"

#include <sqlite3.h>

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
// from keeping its settings and coins; it is moved out of the way as it was, never deleted.
std::string KeepBrokenStoreAside(const std::string& path, std::string& error) {
  try {
    const std::string keptAs = KeepAside(path);
    std::error_code ec;
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", keptAs + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return keptAs;
  } catch (const std::exception& e) {
    error = e.what();
    return {};
  }
}

}  // namespace

bool LookBeforeOpening(const std::string& path, Clock::time_point until) {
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
