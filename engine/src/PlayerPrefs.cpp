/*
 * Keeps preferences in a map that answers the reads, and records each change a second time as
 * pending work for the SQLite file. Open fills the map from the file; setters and deletes update
 * the map and the pending set together; Commit writes that set in one transaction on the calling
 * thread and empties it only on success. The end-of-frame and quit hooks call Commit. All of it
 * shares one static Store, and when no file is open the map still serves reads and writes.
 */
#include "engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <variant>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<std::int32_t, std::string>;

constexpr const char* kFileName = "prefs.sqlite";
// `value` has no declared type, so SQLite stores an integer as an integer and text as text;
// loading relies on that to tell the two apart.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

struct Store {
  // What reads see, pending changes included. The transparent comparison lets a string_view be
  // looked up without building a string.
  std::map<std::string, Value, std::less<>> values;
  // What the next commit writes: a value, or nothing for a removed key.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  // Set by DeleteAll: the table is emptied before `pending` is written, so keys set after the
  // DeleteAll survive.
  bool pendingClear = false;

  // Null while no file is open. The two statements belong to this connection and must be finalized
  // with it.
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  std::string path;
  // Limits a run of failed commits to one log line; the next successful commit rearms it.
  bool failureLogged = false;

  int endOfFrameHook = -1;
  int quitHook = -1;
};

Store& S() {
  static Store store;
  return store;
}

std::string DbError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Also works on a half-opened store, since finalizing a null statement does nothing. The
// statements go first, because a connection with live statements would linger after
// sqlite3_close_v2.
void CloseDb(Store& s) {
  sqlite3_finalize(s.upsert);
  sqlite3_finalize(s.remove);
  s.upsert = s.remove = nullptr;
  if (s.db) sqlite3_close_v2(s.db);
  s.db = nullptr;
}

// Opens the file and reads every key. Returns the SQLite result code of the first failure.
int OpenAndLoad(Store& s, std::string& error) {
  int rc = sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The message belongs to the connection, so it is copied before CloseDb. A failed open can still
  // leave a handle, which is closed here too.
  auto fail = [&](int code) {
    error = DbError(s.db);
    CloseDb(s);
    return code;
  };
  if (rc != SQLITE_OK) return fail(rc);
  // Open compares against the plain codes: with extended codes on, a damaged index would come back
  // as 779 instead of SQLITE_CORRUPT (11) and miss that test.
  sqlite3_extended_result_codes(s.db, 0);
  // Waits up to 200 ms for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(s.db, 200);
  // FULL: a commit is on storage when it returns, so coins survive a power cut too.
  if (!Exec(s.db, "PRAGMA journal_mode=WAL") || !Exec(s.db, "PRAGMA synchronous=FULL") || !Exec(s.db, kSchema)) {
    return fail(sqlite3_errcode(s.db));
  }

  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(s.db, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
    return fail(sqlite3_errcode(s.db));
  }
  int skipped = 0;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    // The column's TEXT affinity turns numbers into text but leaves blobs alone, so a key can
    // still be something else.
    if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
      ++skipped;
      continue;
    }
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(select, 1);
        // 2147483647 is kept, 2147483648 is skipped: the key then reads as missing, while its row
        // stays in the file.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
          ++skipped;
          break;
        }
        s.values.insert_or_assign(std::move(key), static_cast<std::int32_t>(v));
        break;
      }
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        s.values.insert_or_assign(std::move(key), std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 1))));
        break;
      }
      default:
        ++skipped;
    }
  }
  sqlite3_finalize(select);
  // Damage may show only partway through the rows. What was read so far is dropped, so that a
  // retry on a new file does not start with half of the old values.
  if (rc != SQLITE_DONE) {
    s.values.clear();
    return fail(rc);
  }
  if (skipped > 0) Log::Warning(fmt::format("PlayerPrefs: ignored {} stored values that are not 32-bit integers or text", skipped));

  // Prepared once and reused by every commit. The upsert replaces the value of a key that already
  // has a row.
  if (sqlite3_prepare_v2(s.db,
                         "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, &s.upsert, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.remove, nullptr) != SQLITE_OK) {
    s.values.clear();
    return fail(sqlite3_errcode(s.db));
  }
  return SQLITE_OK;
}

// A store file that is not a database (or is damaged) would otherwise stop every later run
// from keeping its settings and coins; it is moved out of the way, never deleted.
std::string KeepBrokenStoreAside(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string target = fmt::format("{}.unreadable-{}", path, stamp);
  // A second file set aside within the same second gets "-2", the next "-3".
  for (int n = 2; fs::exists(target) && n < 1000; ++n) target = fmt::format("{}.unreadable-{}-{}", path, stamp, n);
  std::error_code ec;
  fs::rename(path, target, ec);
  // The empty name tells Open that the file is still in place, so it does not try again.
  if (ec) return {};
  // The write-ahead log can hold commits not yet in the main file, so it moves under the matching
  // name. The -shm file is only an index to that log and can be rebuilt.
  fs::rename(path + "-wal", target + "-wal", ec);
  fs::remove(path + "-shm", ec);
  return target;
}

bool BindValue(sqlite3_stmt* stmt, const Value& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return sqlite3_bind_int(stmt, 2, *i) == SQLITE_OK;
  const auto& text = std::get<std::string>(value);
  return sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// Both statements return no rows, so SQLITE_DONE is the one success. The reset runs after a
// failure too, as a statement that was stepped and not reset refuses new bindings.
bool RunBound(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE;
}

// Must run inside Commit's transaction: false may leave some rows already changed, and the
// rollback undoes them. DeleteAll followed by SetInt("a", 1) empties the table, then inserts "a".
bool WritePending(Store& s) {
  if (s.pendingClear && !Exec(s.db, "DELETE FROM prefs")) return false;
  for (const auto& [key, value] : s.pending) {
    sqlite3_stmt* stmt = value ? s.upsert : s.remove;
    if (sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) != SQLITE_OK) return false;
    if (value && !BindValue(stmt, *value)) return false;
    if (!RunBound(stmt)) return false;
  }
  return true;
}

// Only the last change of a key is kept: setting it to 1, 2 and 3 before a commit writes one row,
// with 3.
void MarkChanged(Store& s, std::string_view key, std::optional<Value> value) {
  s.pending.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace

bool PlayerPrefs::Open(const std::string& folder) {
  // Comes before the clearing below, so changes pending for the earlier store are written to its
  // own file.
  Close();
  Store& s = S();
  s.values.clear();
  s.pending.clear();
  s.pendingClear = false;
  s.failureLogged = false;

  std::error_code ec;
  fs::create_directories(folder, ec);
  s.path = (fs::path(folder) / kFileName).string();

  std::string error;
  int rc = OpenAndLoad(s, error);
  // Only a file that is damaged or no database is moved away. Any other failure, such as a lock,
  // leaves it where it is.
  if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
    const std::string keptAs = KeepBrokenStoreAside(s.path);
    if (!keptAs.empty()) {
      Log::Warning(fmt::format("PlayerPrefs: \"{}\" could not be read ({}); kept it as \"{}\" and started a new store",
                               s.path, error, keptAs));
      rc = OpenAndLoad(s, error);
    }
  }
  if (rc != SQLITE_OK) {
    Log::Error(fmt::format("PlayerPrefs: cannot use \"{}\" ({}); preferences are kept in memory only", s.path, error));
    return false;
  }
  return true;
}

void PlayerPrefs::Close() {
  Store& s = S();
  if (!s.db) return;
  Commit();
  CloseDb(s);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  const auto& values = S().values;
  const auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const auto* i = std::get_if<std::int32_t>(&it->second);
  return i ? *i : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  Store& s = S();
  const auto it = s.values.find(key);
  if (it != s.values.end()) {
    // Setting the value a key already has records nothing, so repeating it each frame causes no
    // write. A string under this key does not match and is replaced.
    if (const auto* i = std::get_if<std::int32_t>(&it->second); i && *i == value) return;
    it->second = value;
  } else {
    s.values.emplace(std::string(key), value);
  }
  MarkChanged(s, key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const auto& values = S().values;
  const auto it = values.find(key);
  if (it == values.end()) return std::string(defaultValue);
  const auto* text = std::get_if<std::string>(&it->second);
  return text ? *text : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store& s = S();
  const auto it = s.values.find(key);
  if (it != s.values.end()) {
    if (const auto* text = std::get_if<std::string>(&it->second); text && *text == value) return;
    it->second = std::string(value);
  } else {
    s.values.emplace(std::string(key), std::string(value));
  }
  MarkChanged(s, key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  Store& s = S();
  const auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  MarkChanged(s, key, std::nullopt);
}

void PlayerPrefs::DeleteAll() {
  Store& s = S();
  s.values.clear();
  // Earlier changes are moot once the table is emptied; later ones collect here again.
  s.pending.clear();
  s.pendingClear = true;
}

bool PlayerPrefs::hasPendingChanges() { return S().pendingClear || !S().pending.empty(); }

bool PlayerPrefs::Commit() {
  Store& s = S();
  if (!hasPendingChanges()) return true;
  std::string error;
  if (!s.db) {
    // BEGIN IMMEDIATE takes the write lock at once, so a locked file fails here, before any row is
    // touched.
    error = "the store file is not open";
  } else if (!Exec(s.db, "BEGIN IMMEDIATE")) {
    error = DbError(s.db);
  } else if (!WritePending(s) || !Exec(s.db, "COMMIT")) {
    // Read before the rollback, which would replace the connection's message.
    error = DbError(s.db);
    Exec(s.db, "ROLLBACK");
  }
  // A non-empty message marks the failure. `pending` and `pendingClear` are left as they are, so
  // the next Commit tries the same changes again.
  if (!error.empty()) {
    if (!s.failureLogged) {
      Log::Error(fmt::format("PlayerPrefs: could not save the preferences ({}); will try again", error));
      s.failureLogged = true;
    }
    return false;
  }
  s.pending.clear();
  s.pendingClear = false;
  s.failureLogged = false;
  return true;
}

void PlayerPrefs::InstallFrameCommit() {
  Store& s = S();
  Runtime& runtime = Runtime::Get();
  // The earlier hooks go first, so a repeated call does not commit twice per frame. Both ids are
  // -1 until the first call.
  runtime.RemoveHook(s.endOfFrameHook);
  runtime.RemoveHook(s.quitHook);
  s.endOfFrameHook = runtime.AddEndOfFrameHook([] {
    if (hasPendingChanges()) Commit();
  });
  // Catches changes made after the last end-of-frame commit.
  s.quitHook = runtime.AddQuitHook([] { Commit(); });
}

}  // namespace engine
