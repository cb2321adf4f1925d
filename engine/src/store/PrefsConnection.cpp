/*
 * Keeps preferences in an SQLite table with one row per key, holding an integer or a text. Opening
 * for writing creates the table and prepares the three statements that Write chooses from; opening
 * for reading prepares none, so Write needs the former. Both opens close the previous connection
 * first and close again on failure. Errors come back as SQLite codes, their message copied before
 * a rollback or close can replace it.
 */
#include "store/PrefsConnection.h"

#include <sqlite3.h>

#include <limits>

#include <fmt/format.h>

namespace engine::internal::prefs {
namespace {

std::string DbError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Reads every key. Returns the SQLite result code of the first failure.
int ReadAll(sqlite3* db, Loaded& out) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    // The type is asked before the text is fetched, since fetching may convert the column.
    if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
      ++out.skipped;
      continue;
    }
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(select, 1);
        // A number outside 32 bits is skipped, not clamped: 3000000000 raises `skipped`, and its
        // row stays in the file.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
          ++out.skipped;
          break;
        }
        out.values.insert_or_assign(std::move(key), static_cast<std::int32_t>(v));
        break;
      }
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        out.values.insert_or_assign(std::move(key),
                                    std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 1))));
        break;
      }
      default:
        ++out.skipped;
    }
  }
  sqlite3_finalize(select);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Without this, a path such as "a?b" would end at the question mark and the rest be read as URI
// parameters; it becomes "a%3Fb".
std::string EscapeUri(const std::string& path) {
  std::string out;
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      out += c;
    }
  }
  return out;
}

// `value` has no declared type, so SQLite keeps the text "5" a text and ReadAll can tell it from
// the integer 5.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

}  // namespace

// The low byte is the primary code: an extended busy code such as 517 gives 5, SQLITE_BUSY.
bool IsLock(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }
bool IsDamage(int rc) { return (rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT; }

int Connection::OpenForWriting(const std::string& path) {
  Close();
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=FULL") || !Exec(db_, kSchema))
      rc = sqlite3_errcode(db_);
  }
  if (rc == SQLITE_OK) rc = Prepare();
  if (rc != SQLITE_OK) {
    // A failed open can still leave a handle, which holds the message and has to be closed.
    error_ = DbError(db_);
    Close();
  }
  return rc;
}

int Connection::OpenForReading(const std::string& path) {
  Close();
  const std::string uri = "file:" + EscapeUri(path) + "?immutable=1";
  int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    error_ = DbError(db_);
    Close();
  }
  return rc;
}

int Connection::Read(Loaded& out) {
  out = {};
  const int rc = ReadAll(db_, out);
  if (rc != SQLITE_OK) error_ = DbError(db_);
  return rc;
}

int Connection::Write(const Batch& batch) {
  // Takes the write lock at once, so another program's lock shows here, before any change, and
  // there is nothing to roll back.
  if (!Exec(db_, "BEGIN IMMEDIATE")) return Failed();
  if (batch.clear && !Exec(db_, "DELETE FROM prefs")) return Failed(true);
  for (const auto& [key, change] : batch.changes) {
    // `relative` is tested first, so `value` counts only when it is false; without a value the key
    // is deleted.
    sqlite3_stmt* stmt = change.relative ? add_ : change.value ? upsert_ : remove_;
    if (sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) != SQLITE_OK)
      return Failed(true);
    bool bound = true;
    if (change.relative) {
      bound = sqlite3_bind_int64(stmt, 2, change.added) == SQLITE_OK;
    } else if (change.value) {
      if (const auto* i = std::get_if<std::int32_t>(&*change.value)) {
        bound = sqlite3_bind_int(stmt, 2, *i) == SQLITE_OK;
      } else {
        const auto& text = std::get<std::string>(*change.value);
        bound = sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
      }
    }
    const int rc = bound ? sqlite3_step(stmt) : SQLITE_ERROR;
    // The next key may use the same statement, which must be reset before it can be bound again.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) return Failed(true);
  }
  // A failed commit can leave the transaction open. Rolling back keeps the batch all or nothing,
  // so a retry does not count additions twice.
  if (!Exec(db_, "COMMIT")) return Failed(true);
  return SQLITE_OK;
}

void Connection::Close() {
  for (sqlite3_stmt** s : {&upsert_, &remove_, &add_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) {
    // Needs the statements finalized above and a writable database.
    if (!sqlite3_db_readonly(db_, "main")) Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close_v2(db_);
  }
  db_ = nullptr;
}

// With 2147483000 stored, adding 1000 gives 2147483647; with a text stored, adding 5 gives 5.
// Statements prepared before a failure are released by the caller's Close.
int Connection::Prepare() {
  const char* upsert =
      "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
  // An addition made before the stored value was known: on top of a stored whole number,
  // kept within 32 bits as the game's coin change does; over anything else, as the value.
  const char* add =
      "INSERT INTO prefs (key, value) VALUES (?1, max(-2147483648, min(2147483647, ?2))) ON CONFLICT(key) DO "
      "UPDATE SET value = CASE WHEN typeof(value) = 'integer' THEN max(-2147483648, min(2147483647, value + ?2)) "
      "ELSE max(-2147483648, min(2147483647, ?2)) END";
  if (sqlite3_prepare_v2(db_, upsert, -1, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, add, -1, &add_, nullptr) != SQLITE_OK)
    return sqlite3_errcode(db_);
  return SQLITE_OK;
}

// Reads code and message before ROLLBACK overwrites them, and never returns SQLITE_OK, so a
// failure cannot pass for a saved batch.
int Connection::Failed(bool inTransaction) {
  const int rc = sqlite3_errcode(db_);
  error_ = DbError(db_);
  if (inTransaction) Exec(db_, "ROLLBACK");
  return rc == SQLITE_OK ? SQLITE_ERROR : rc;
}

}  // namespace engine::internal::prefs
