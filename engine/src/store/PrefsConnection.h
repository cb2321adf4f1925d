#pragma once
// One SQLite connection to the preference store's file: opened for writing (by the store's
// own thread) or for reading only (a store that cannot be written), reading every key and
// writing a batch of changes in one transaction. Results are SQLite result codes.

#include <string>

#include "store/PrefsChanges.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::internal::prefs {

// How long one attempt waits for another program's lock. Only the store's own thread waits;
// the frame never does.
constexpr int kBusyMilliseconds = 50;

bool IsLock(int rc);
bool IsDamage(int rc);

class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Close(); }

  // Opens for writing: the write-ahead log (readers never wait for the writer) and full
  // sync (a commit is on storage when it returns, so coins survive a power cut too).
  int OpenForWriting(const std::string& path);
  // Opens a store that cannot be written (a read-only folder or disk): its values can still
  // be shown. `immutable` skips the shared-memory file that a read-only folder cannot hold.
  int OpenForReading(const std::string& path);
  int Read(Loaded& out);
  int Write(const Batch& batch);
  // Folds the write-ahead log into the file and closes, so nothing is left beside it.
  void Close();

  bool open() const { return db_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  int Prepare();
  int Failed(bool inTransaction = false);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* add_ = nullptr;
  std::string error_;
};

}  // namespace engine::internal::prefs
