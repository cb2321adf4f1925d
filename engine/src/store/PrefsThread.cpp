#include "store/PrefsThread.h"

#include <sqlite3.h>

#include <chrono>

#include "core/AppInternal.h"
#include "store/PrefsConnection.h"
#include "store/PrefsRecovery.h"

namespace engine::internal::prefs {
namespace {

// Between attempts while the store is locked or failing.
constexpr auto kRetryEvery = std::chrono::milliseconds(100);

// A pipe put at one of the store's names while the game runs would hold this thread, and the
// quit with it: what is no plain file is not opened, and the attempt fails until it is gone.
int OpenForWritingIfPlain(Connection& connection, const std::string& path) {
  if (!OddStoreFile(path).empty()) return SQLITE_CANTOPEN;
  return connection.OpenForWriting(path);
}

}  // namespace

// The store's own thread: writes what it is handed, retries while the file is locked or a
// write fails, and, after a locked start, reads the stored values as soon as it can.
void StoreThread(Shared& shared, std::string path, bool startWaiting) {
  Connection connection;
  bool waiting = startWaiting;
  if (!waiting) OpenForWritingIfPlain(connection, path);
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
      rc = OpenForWritingIfPlain(connection, path);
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
      if (!connection.open()) rc = OpenForWritingIfPlain(connection, path);
      if (rc == SQLITE_OK) rc = connection.Write(unsaved);
    }

    lock.lock();
    shared.triedUpTo = unsavedUpTo;
    ++shared.attempts;
    shared.poke = false;
    shared.lastAttemptFailed = rc != SQLITE_OK;
    if (rc == SQLITE_OK) {
      // Where the platform keeps files in memory until synced, a frame's end syncs this write.
      if (!unsaved.empty()) internal::NoteStorageWritten();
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

void StopStoreThread(std::thread& thread, Shared& shared) {
  if (!thread.joinable()) return;
  {
    std::lock_guard lock(shared.mutex);
    shared.stop = true;
  }
  shared.wake.notify_all();
  thread.join();
}

}  // namespace engine::internal::prefs
