#pragma once
// The preference store's own thread: it writes what the main thread hands it, retries while
// the file is locked or a write fails, and, after a locked start, reads the stored values as
// soon as it can. The frame only hands batches over and never waits on the disk.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "store/PrefsChanges.h"

namespace engine::internal::prefs {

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

// The thread's body. `startWaiting`: the file was locked at start, so the stored values are
// still to be read.
void StoreThread(Shared& shared, std::string path, bool startWaiting);

// Asks the thread to stop once what it holds is saved or was tried once more, and joins it.
void StopStoreThread(std::thread& thread, Shared& shared);

}  // namespace engine::internal::prefs
