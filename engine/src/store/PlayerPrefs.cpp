#include "engine/store/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SafeFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using Value = std::variant<std::int32_t, std::string>;

constexpr const char* kFileName = "prefs.sqlite";
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// How long one attempt waits for another program's lock. Only the store's own thread waits;
// the frame never does.
constexpr int kBusyMilliseconds = 50;
// Between attempts while the store is locked or failing.
constexpr auto kRetryEvery = std::chrono::milliseconds(100);
// What Open waits for a locked store before the game goes on without its stored values.
constexpr auto kOpenWait = std::chrono::milliseconds(500);

std::int32_t ClampToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// One key's change waiting to be stored. While the stored values could not be read yet (the
// file was locked at start), an integer changed only by additions keeps the sum of those
// additions instead of a value, so that the coins of that run land on top of the stored ones.
struct Change {
  std::optional<Value> value;  // the new value; none: the key was removed
  std::int64_t added = 0;      // used when `relative`
  bool relative = false;
};

struct Batch {
  bool clear = false;  // every stored key is removed before the changes
  std::map<std::string, Change, std::less<>> changes;
  bool empty() const { return !clear && changes.empty(); }
};

// `later` on top of `earlier`, as if both had been made one after the other.
void MergeInto(Batch& earlier, Batch&& later) {
  if (later.clear) {
    earlier = std::move(later);
    return;
  }
  for (auto& [key, change] : later.changes) {
    auto it = earlier.changes.find(key);
    if (it != earlier.changes.end() && change.relative && it->second.relative) {
      it->second.added += change.added;
    } else {
      earlier.changes.insert_or_assign(key, std::move(change));
    }
  }
}

std::string DbError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool IsLock(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }
bool IsDamage(int rc) { return (rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT; }

struct Loaded {
  std::map<std::string, Value, std::less<>> values;
  int skipped = 0;
};

// Reads every key. Returns the SQLite result code of the first failure.
int ReadAll(sqlite3* db, Loaded& out) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
      ++out.skipped;
      continue;
    }
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(select, 1);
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

// The connection the store's own thread writes through.
class Connection {
 public:
  ~Connection() { Close(); }

  // Opens for writing: the write-ahead log (readers never wait for the writer) and full
  // sync (a commit is on storage when it returns, so coins survive a power cut too).
  int OpenForWriting(const std::string& path) {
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
      error_ = DbError(db_);
      Close();
    }
    return rc;
  }

  // Opens a store that cannot be written (a read-only folder or disk): its values can still
  // be shown. `immutable` skips the shared-memory file that a read-only folder cannot hold.
  int OpenForReading(const std::string& path) {
    Close();
    const std::string uri = "file:" + EscapeUri(path) + "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      error_ = DbError(db_);
      Close();
    }
    return rc;
  }

  int Read(Loaded& out) {
    out = {};
    const int rc = ReadAll(db_, out);
    if (rc != SQLITE_OK) error_ = DbError(db_);
    return rc;
  }

  int Write(const Batch& batch) {
    if (!Exec(db_, "BEGIN IMMEDIATE")) return Failed();
    if (batch.clear && !Exec(db_, "DELETE FROM prefs")) return Failed(true);
    for (const auto& [key, change] : batch.changes) {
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
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      if (rc != SQLITE_DONE) return Failed(true);
    }
    if (!Exec(db_, "COMMIT")) return Failed(true);
    return SQLITE_OK;
  }

  // Folds the write-ahead log into the file and closes, so nothing is left beside it.
  void Close() {
    for (sqlite3_stmt** s : {&upsert_, &remove_, &add_}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db_) {
      if (!sqlite3_db_readonly(db_, "main")) Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
      sqlite3_close_v2(db_);
    }
    db_ = nullptr;
  }

  bool open() const { return db_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  static std::string EscapeUri(const std::string& path) {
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

  int Prepare() {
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

  int Failed(bool inTransaction = false) {
    const int rc = sqlite3_errcode(db_);
    error_ = DbError(db_);
    if (inTransaction) Exec(db_, "ROLLBACK");
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* add_ = nullptr;
  std::string error_;
};

enum class Mode {
  Closed,    // never opened: memory only
  Writing,   // stored values read, changes saved
  Waiting,   // the file was locked at start: changes kept, stored values read once it is free
  ReadOnly,  // stored values read, nothing can be saved
  Memory,    // the file cannot be used at all: memory only
};

// Everything the main thread and the store's thread share, under `mutex`.
struct Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable settled;
  Batch handed;           // given to the store's thread, not yet taken
  std::uint64_t handedUpTo = 0;
  std::uint64_t savedUpTo = 0;  // every batch up to this one is on disk
  std::uint64_t triedUpTo = 0;  // every batch up to this one was attempted at least once
  bool saving = false;          // the store's thread holds changes not yet on disk
  bool lastAttemptFailed = false;
  std::uint64_t attempts = 0;   // writes (or opens) tried so far
  bool poke = false;            // try again now rather than at the next retry
  std::optional<Loaded> loadedLate;  // stored values read after a locked start
  std::uint64_t loadedLateIncludes = 0;
  bool stop = false;
};

struct Store {
  std::map<std::string, Value, std::less<>> values;
  Batch pending;  // changed since the last hand-over
  // While the stored values are unknown: additions already handed over, by batch, so they
  // can be put back on top of the stored values once those arrive.
  std::deque<std::pair<std::uint64_t, std::map<std::string, std::int64_t, std::less<>>>> handedAdditions;
  // Keys whose value in memory is the truth even before the stored values are known.
  std::map<std::string, bool, std::less<>> settledKeys;
  bool clearedWhileWaiting = false;

  Mode mode = Mode::Closed;
  std::string path;
  bool failureLogged = false;
  std::uint64_t nextBatch = 0;

  std::unique_ptr<Shared> shared;
  std::thread thread;

  int endOfFrameHook = -1;
  int quitHook = -1;

  // A program that ends without closing the store (a tool, a test, a quit path that forgot)
  // still saves what it changed and ends cleanly instead of aborting on a running thread.
  ~Store();
};

Store& S() {
  static Store store;
  return store;
}

bool Waiting() { return S().mode == Mode::Waiting; }

// The store's own thread: writes what it is handed, retries while the file is locked or a
// write fails, and, after a locked start, reads the stored values as soon as it can.
void StoreThread(Shared& shared, std::string path, bool startWaiting) {
  Connection connection;
  bool waiting = startWaiting;
  if (!waiting) connection.OpenForWriting(path);
  Batch unsaved;
  std::uint64_t unsavedUpTo = 0;
  std::unique_lock lock(shared.mutex);
  for (;;) {
    if (!shared.handed.empty() || shared.handedUpTo > unsavedUpTo) {
      MergeInto(unsaved, std::move(shared.handed));
      shared.handed = {};
      unsavedUpTo = shared.handedUpTo;
    }
    const bool stopping = shared.stop;
    if (unsaved.empty() && !waiting) {
      shared.savedUpTo = shared.triedUpTo = unsavedUpTo;
      shared.saving = false;
      shared.settled.notify_all();
      if (stopping) break;
      shared.wake.wait(lock);
      continue;
    }
    shared.saving = true;
    lock.unlock();

    int rc = SQLITE_OK;
    std::optional<Loaded> loaded;
    if (waiting) {
      rc = connection.OpenForWriting(path);
      if (rc == SQLITE_OK) {
        // The run's changes first, then the stored values with them in place.
        if (!unsaved.empty()) rc = connection.Write(unsaved);
        if (rc == SQLITE_OK) {
          loaded.emplace();
          rc = connection.Read(*loaded);
        }
      }
      if (rc != SQLITE_OK) connection.Close();
    } else {
      if (!connection.open()) rc = connection.OpenForWriting(path);
      if (rc == SQLITE_OK) rc = connection.Write(unsaved);
    }

    lock.lock();
    shared.triedUpTo = unsavedUpTo;
    ++shared.attempts;
    shared.poke = false;
    shared.lastAttemptFailed = rc != SQLITE_OK;
    if (rc == SQLITE_OK) {
      unsaved = {};
      shared.savedUpTo = unsavedUpTo;
      if (waiting) {
        waiting = false;
        shared.loadedLate = std::move(loaded);
        shared.loadedLateIncludes = unsavedUpTo;
      }
    }
    shared.settled.notify_all();
    if (rc != SQLITE_OK) {
      if (stopping) break;
      shared.wake.wait_for(lock, kRetryEvery,
                           [&] { return shared.stop || shared.poke || shared.handedUpTo > unsavedUpTo; });
    }
  }
  shared.saving = !unsaved.empty() || waiting;
  shared.settled.notify_all();
  lock.unlock();
  connection.Close();
}

void StopThread(Store& s) {
  if (!s.thread.joinable()) return;
  {
    std::lock_guard lock(s.shared->mutex);
    s.shared->stop = true;
  }
  s.shared->wake.notify_all();
  s.thread.join();
}

Store::~Store() {
  if (!shared) return;
  if (!pending.empty()) {
    std::lock_guard lock(shared->mutex);
    MergeInto(shared->handed, std::move(pending));
    shared->handedUpTo = ++nextBatch;
  }
  StopThread(*this);
}

// Puts what the store's thread read after a locked start under the run's own changes.
void AdoptLateValues(Store& s) {
  std::optional<Loaded> loaded;
  std::uint64_t includes = 0;
  {
    std::lock_guard lock(s.shared->mutex);
    if (!s.shared->loadedLate) return;
    loaded = std::move(s.shared->loadedLate);
    s.shared->loadedLate.reset();
    includes = s.shared->loadedLateIncludes;
  }
  s.mode = Mode::Writing;
  std::map<std::string, Value, std::less<>> merged = std::move(loaded->values);
  // Additions handed over after the read, and those not handed over yet, go on top.
  std::map<std::string, std::int64_t, std::less<>> additions;
  for (const auto& [batch, added] : s.handedAdditions)
    if (batch > includes)
      for (const auto& [key, n] : added) additions[key] += n;
  for (const auto& [key, change] : s.pending.changes)
    if (change.relative) additions[key] += change.added;
  for (const auto& [key, n] : additions) {
    const auto it = merged.find(key);
    const std::int32_t* stored = it == merged.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    merged.insert_or_assign(key, ClampToInt32((stored ? *stored : 0) + n));
  }
  // Keys the run set, removed or cleared keep the run's value.
  if (s.clearedWhileWaiting) merged.clear();
  for (const auto& [key, settled] : s.settledKeys) {
    merged.erase(key);
    if (auto it = s.values.find(key); it != s.values.end()) merged.insert_or_assign(key, it->second);
  }
  s.values = std::move(merged);
  s.handedAdditions.clear();
  s.settledKeys.clear();
  s.clearedWhileWaiting = false;
  // From now on every change is a value, the stored ones being known.
  for (auto& [key, change] : s.pending.changes) {
    if (!change.relative) continue;
    change.relative = false;
    change.value = s.values.at(key);
  }
  Log::Message(fmt::format("PlayerPrefs: \"{}\" is free again: the stored preferences are read and this run's "
                           "changes are saved with them",
                           s.path));
}

void MarkChanged(Store& s, std::string_view key, std::optional<Value> value) {
  if (Waiting()) s.settledKeys.insert_or_assign(std::string(key), true);
  s.pending.changes.insert_or_assign(std::string(key), Change{std::move(value)});
}

// Hands what changed to the store's thread. Returns the batch's number (0: nothing handed).
std::uint64_t HandOver(Store& s) {
  if (s.pending.empty() || !s.shared) return 0;
  const std::uint64_t batch = ++s.nextBatch;
  if (Waiting()) {
    std::map<std::string, std::int64_t, std::less<>> additions;
    for (const auto& [key, change] : s.pending.changes)
      if (change.relative) additions.emplace(key, change.added);
    if (!additions.empty()) s.handedAdditions.emplace_back(batch, std::move(additions));
  }
  {
    std::lock_guard lock(s.shared->mutex);
    MergeInto(s.shared->handed, std::move(s.pending));
    s.shared->handedUpTo = batch;
  }
  s.pending = {};
  s.shared->wake.notify_one();
  return batch;
}

// Waits until everything up to `batch` is on disk, or (unless `untilSaved`) until one more
// attempt was made, or the time is up. True when everything up to it is on disk.
bool WaitFor(Store& s, std::uint64_t batch, bool untilSaved, Clock::duration limit) {
  std::unique_lock lock(s.shared->mutex);
  const std::uint64_t attemptsBefore = s.shared->attempts;
  s.shared->poke = true;
  s.shared->wake.notify_one();
  s.shared->settled.wait_for(lock, limit, [&] {
    return s.shared->savedUpTo >= batch || (!untilSaved && s.shared->attempts > attemptsBefore);
  });
  return s.shared->savedUpTo >= batch;
}

void LogFailureOnce(Store& s, const std::string& why) {
  if (s.failureLogged) return;
  Log::Error(fmt::format("PlayerPrefs: could not save the preferences ({}); they are kept and saved as soon as "
                         "the store takes them",
                         why));
  s.failureLogged = true;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& folder) {
  Close();
  Store& s = S();
  s.values.clear();
  s.pending = {};
  s.handedAdditions.clear();
  s.settledKeys.clear();
  s.clearedWhileWaiting = false;
  s.failureLogged = false;
  s.mode = Mode::Memory;

  std::error_code ec;
  fs::create_directories(folder, ec);
  s.path = (fs::path(folder) / kFileName).string();

  // Damage is looked for before anything writes, so a damaged file is kept aside as it was.
  const auto until = Clock::now() + kOpenWait;
  int rc = fs::exists(s.path, ec) ? CheckUntouched(s.path) : SQLITE_OK;
  while (IsLock(rc) && Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    rc = CheckUntouched(s.path);
  }
  if (IsDamage(rc)) {
    std::string error;
    const std::string keptAs = KeepBrokenStoreAside(s.path, error);
    if (keptAs.empty()) {
      Log::Error(fmt::format("PlayerPrefs: \"{}\" is damaged and could not be moved aside ({}); preferences are kept "
                             "in memory only",
                             s.path, error));
      return false;
    }
    Log::Warning(fmt::format("PlayerPrefs: \"{}\" could not be read; kept it as \"{}\" and started a new store", s.path,
                             keptAs));
  }

  Connection connection;
  Loaded loaded;
  rc = connection.OpenForWriting(s.path);
  while (IsLock(rc) && Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    rc = connection.OpenForWriting(s.path);
  }
  if (rc == SQLITE_OK) rc = connection.Read(loaded);
  if (rc == SQLITE_OK) {
    s.mode = Mode::Writing;
  } else if (IsLock(rc)) {
    s.mode = Mode::Waiting;
    Log::Warning(fmt::format("PlayerPrefs: \"{}\" is locked by another program; the game goes on, and its changes are "
                             "saved as soon as the lock goes",
                             s.path));
  } else if (Connection reader; fs::exists(s.path, ec) && reader.OpenForReading(s.path) == SQLITE_OK &&
                                reader.Read(loaded) == SQLITE_OK) {
    s.mode = Mode::ReadOnly;
    Log::Warning(fmt::format("PlayerPrefs: \"{}\" cannot be written ({}); the stored preferences are shown, but "
                             "nothing of this run will be saved",
                             s.path, connection.error()));
  } else {
    Log::Error(fmt::format("PlayerPrefs: cannot use \"{}\" ({}); preferences are kept in memory only", s.path,
                           connection.error()));
    return false;
  }
  connection.Close();
  s.values = std::move(loaded.values);
  if (loaded.skipped > 0)
    Log::Warning(fmt::format("PlayerPrefs: ignored {} stored values that are not 32-bit integers or text", loaded.skipped));

  if (s.mode == Mode::Writing || s.mode == Mode::Waiting) {
    s.shared = std::make_unique<Shared>();
    s.nextBatch = 0;
    s.thread = std::thread(StoreThread, std::ref(*s.shared), s.path, s.mode == Mode::Waiting);
  }
  return true;
}

void PlayerPrefs::Close(std::chrono::milliseconds wait) {
  Store& s = S();
  if (s.shared) {
    AdoptLateValues(s);
    const std::uint64_t batch = HandOver(s);
    const std::uint64_t last = std::max(batch, s.nextBatch);
    if (!WaitFor(s, last, true, wait)) {
      Log::Error(fmt::format("PlayerPrefs: \"{}\" is still locked or failing after {:.1f} s; the latest changes of "
                             "this run were not saved",
                             s.path, std::chrono::duration<double>(wait).count()));
    }
    StopThread(s);
    s.shared.reset();
  }
  s.mode = Mode::Closed;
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
    if (const auto* i = std::get_if<std::int32_t>(&it->second); i && *i == value && !Waiting()) return;
    it->second = value;
  } else {
    s.values.emplace(std::string(key), value);
  }
  MarkChanged(s, key, value);
}

std::int32_t PlayerPrefs::AddInt(std::string_view key, std::int32_t amount) {
  Store& s = S();
  const std::int32_t before = GetInt(key, 0);
  const std::int32_t after = ClampToInt32(static_cast<std::int64_t>(before) + amount);
  const bool known = !Waiting() || s.settledKeys.count(key) || s.clearedWhileWaiting;
  if (known) {
    SetInt(key, after);
    return after;
  }
  s.values.insert_or_assign(std::string(key), after);
  auto [it, fresh] = s.pending.changes.try_emplace(std::string(key));
  if (fresh || !it->second.relative) it->second = Change{std::nullopt, 0, true};
  it->second.added += amount;
  return after;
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
    if (const auto* text = std::get_if<std::string>(&it->second); text && *text == value && !Waiting()) return;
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
  if (it != s.values.end()) s.values.erase(it);
  else if (!Waiting()) return;
  MarkChanged(s, key, std::nullopt);
}

void PlayerPrefs::DeleteAll() {
  Store& s = S();
  s.values.clear();
  s.pending = {};
  s.pending.clear = true;
  if (Waiting()) {
    s.clearedWhileWaiting = true;
    s.settledKeys.clear();
    s.handedAdditions.clear();
  }
}

bool PlayerPrefs::hasPendingChanges() {
  Store& s = S();
  if (!s.pending.empty()) return true;
  if (!s.shared) return false;
  std::lock_guard lock(s.shared->mutex);
  return s.shared->saving || !s.shared->handed.empty();
}

bool PlayerPrefs::Commit() {
  Store& s = S();
  if (s.mode == Mode::ReadOnly) return s.pending.empty();
  if (!s.shared) {
    if (s.pending.empty()) return true;
    LogFailureOnce(s, "the store file is not open");
    return false;
  }
  AdoptLateValues(s);
  const std::uint64_t batch = HandOver(s);
  const bool saved = WaitFor(s, std::max(batch, s.nextBatch), false, std::chrono::seconds(10));
  AdoptLateValues(s);
  if (!saved) {
    bool failed = false;
    {
      std::lock_guard lock(s.shared->mutex);
      failed = s.shared->lastAttemptFailed;
    }
    LogFailureOnce(s, failed ? "the store file is locked or failing" : "the store is still busy");
    return false;
  }
  s.failureLogged = false;
  return true;
}

void PlayerPrefs::CommitInBackground() {
  Store& s = S();
  if (!s.shared) return;
  AdoptLateValues(s);
  HandOver(s);
}

void PlayerPrefs::InstallFrameCommit() {
  Store& s = S();
  Runtime& runtime = Runtime::Get();
  runtime.RemoveHook(s.endOfFrameHook);
  runtime.RemoveHook(s.quitHook);
  s.endOfFrameHook = runtime.AddEndOfFrameHook([] { CommitInBackground(); });
  s.quitHook = runtime.AddQuitHook([] { Close(); });
}

}  // namespace engine
