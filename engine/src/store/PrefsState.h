#pragma once
// The preference store's state on the main thread: the values in memory, the changes not yet
// handed to the store's thread, and what a store locked at start keeps until its stored
// values are known.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "store/PrefsChanges.h"
#include "store/PrefsThread.h"

namespace engine::internal::prefs {

enum class Mode {
  Closed,    // never opened: memory only
  Writing,   // stored values read, changes saved
  Waiting,   // the file was locked at start: changes kept, stored values read once it is free
  ReadOnly,  // stored values read, nothing can be saved
  Memory,    // the file cannot be used at all: memory only
};

struct Store {
  PrefValues values;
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

// The one store of the process.
Store& S();
// The file was locked at start and its stored values are not known yet.
bool Waiting();

// A store locked at start (PrefsLockedStart.cpp). Notes the additions of `s.pending`, about to
// be handed over as batch `batch`, so they can go on top of the stored values later.
void RememberHandedAdditions(Store& s, std::uint64_t batch);
// Puts what the store's thread read after a locked start under the run's own changes, once
// it has read them; nothing otherwise.
void AdoptLateValues(Store& s);

}  // namespace engine::internal::prefs
