#pragma once
// The preference store: 32-bit integers and strings by key, kept across runs in an SQLite
// file in the persistent data folder. Reads come from memory. The changes of a frame are
// handed to the store's own thread at the end of that frame and committed there in one
// transaction, fully synced, so the frame never waits on the disk or on another program's
// lock; a locked or failing store keeps the changes and takes them when it can. Quitting
// waits a bounded time for them, then closes the file cleanly.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  // Opens (or creates) the store file "prefs.sqlite" in `folder` and reads every key into
  // memory. Closes a store opened before. A damaged file is kept aside untouched and a new
  // one started. A file locked by another program is waited for briefly, then the game goes
  // on: the stored values are read, and the run's changes land on them, once the lock goes.
  // A file that cannot be written (a read-only folder) is read, and nothing is saved. False
  // (logged) when the file cannot be used at all; the store then keeps working in memory.
  static bool Open(const std::string& folder);
  // Saves what is pending (waiting up to `wait` for a locked store, then reporting what was
  // lost) and closes the file, its write-ahead log folded in.
  static void Close(std::chrono::milliseconds wait = std::chrono::seconds(5));

  // A key missing, or holding the other type, reads as the default.
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  // Adds to an integer (a missing one counts as 0), stopping at the 32-bit limits, and returns
  // the new value. Unlike a read and a write, it still adds up right when the stored value was
  // not known yet (a store locked at start).
  static std::int32_t AddInt(std::string_view key, std::int32_t amount);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the pending changes and waits for the attempt (tests, tools). False (logged once
  // per failure) when it failed; the changes stay and are tried again.
  static bool Commit();
  // Hands the pending changes to the store's thread and returns at once (the frame's way).
  static void CommitInBackground();
  // True while a change is not on disk yet.
  static bool hasPendingChanges();

  // Makes the loop hand over the changes at the end of every frame, and close the store at
  // quit. The app calls it once at start; calling it again replaces the earlier hooks.
  static void InstallFrameCommit();
};

}  // namespace engine
