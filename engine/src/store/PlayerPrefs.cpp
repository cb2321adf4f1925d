// The preference store's calls: the values in memory and the hand-over of their changes. The
// rest is beside it: the store's thread (PrefsThread), its SQLite connection
// (PrefsConnection), a store locked at start (PrefsLockedStart), a damaged store file
// (PrefsRecovery).
#include "engine/store/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "store/PrefsConnection.h"
#include "store/PrefsRecovery.h"
#include "store/PrefsState.h"
#include "store/PrefsThread.h"

namespace engine {
namespace internal::prefs {

// Does something only when Close has not already dropped `shared`. Changes still pending go over
// as one more batch before the thread is stopped, for destroying a std::thread that is still
// joinable ends the process.
Store::~Store() {
  if (!shared) return;
  if (!pending.empty()) {
    std::lock_guard lock(shared->mutex);
    MergeInto(shared->handed, std::move(pending));
    shared->handedUpTo = ++nextBatch;
  }
  StopStoreThread(thread, *shared);
}

// Built at the first call, so it does not depend on the order in which other files' globals are
// set up.
Store& S() {
  static Store store;
  return store;
}

// While this holds, the stored values may be unknown, so a key missing from memory may still exist
// on disk.
bool Waiting() { return S().mode == Mode::Waiting; }

}  // namespace internal::prefs

namespace {

using namespace internal::prefs;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kFileName = "prefs.sqlite";
// What Open waits for a locked store before the game goes on without its stored values.
constexpr auto kOpenWait = std::chrono::milliseconds(500);

// An empty `value` means deletion. A later change replaces the earlier one for its key: setting 3
// and then 5 hands over only 5. While waiting, the key also becomes settled, since its value no
// longer depends on what is stored.
void MarkChanged(Store& s, std::string_view key, std::optional<PrefValue> value) {
  if (Waiting()) s.settledKeys.insert_or_assign(std::string(key), true);
  s.pending.changes.insert_or_assign(std::string(key), Change{std::move(value)});
}

// Hands what changed to the store's thread. Returns the batch's number (0: nothing handed).
std::uint64_t HandOver(Store& s) {
  if (s.pending.empty() || !s.shared) return 0;
  const std::uint64_t batch = ++s.nextBatch;
  // Has to run before the merge below, which moves the pending changes away.
  if (Waiting()) RememberHandedAdditions(s, batch);
  {
    // The changes and their number go in under one lock, so the thread cannot see one without the
    // other.
    std::lock_guard lock(s.shared->mutex);
    MergeInto(s.shared->handed, std::move(s.pending));
    s.shared->handedUpTo = batch;
  }
  // A moved-from object has no specified content, so it is reset explicitly.
  s.pending = {};
  s.shared->wake.notify_one();
  return batch;
}

// Waits until everything up to `batch` is on disk, or (unless `untilSaved`) until one more
// attempt was made, or the time is up. True when everything up to it is on disk.
bool WaitFor(Store& s, std::uint64_t batch, bool untilSaved, Clock::duration limit) {
  // With savedUpTo 2, attempts 7 and batch 3, a Commit returns once attempts reaches 8, saved or
  // not, while Close goes on until savedUpTo is 3 or the time is up. wait_for gives up the mutex
  // while it sleeps, which lets the thread update these fields.
  std::unique_lock lock(s.shared->mutex);
  const std::uint64_t attemptsBefore = s.shared->attempts;
  s.shared->poke = true;
  s.shared->wake.notify_one();
  s.shared->settled.wait_for(lock, limit, [&] {
    return s.shared->savedUpTo >= batch || (!untilSaved && s.shared->attempts > attemptsBefore);
  });
  return s.shared->savedUpTo >= batch;
}

// The flag is cleared by Open and by a Commit that succeeds, so a run of failures logs one line.
void LogFailureOnce(Store& s, const std::string& why) {
  if (s.failureLogged) return;
  Log::Error(fmt::format("PlayerPrefs: could not save the preferences ({}); they are kept and saved as soon as "
                         "the store takes them",
                         why));
  s.failureLogged = true;
}

}  // namespace

// Returns false when only memory is left to work with; the getters and setters still work then.
// True also covers a locked store and one that can only be read.
bool PlayerPrefs::Open(const std::string& folder) {
  Close();
  Store& s = S();
  s.values.clear();
  s.pending = {};
  s.handedAdditions.clear();
  s.settledKeys.clear();
  s.clearedWhileWaiting = false;
  s.failureLogged = false;
  // Set before anything can fail, so that an early return leaves the store usable in memory.
  s.mode = Mode::Memory;

  std::error_code ec;
  fs::create_directories(folder, ec);
  s.path = (fs::path(folder) / kFileName).string();

  // One deadline covers both the look beforehand and the retries below, which come every 20 ms, so
  // about 25 at most.
  const auto until = Clock::now() + kOpenWait;
  if (!LookBeforeOpening(s.path, until)) return false;

  Connection connection;
  Loaded loaded;
  int rc = connection.OpenForWriting(s.path);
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
    // No thread is started in this mode, so changes stay in `pending` and Commit reports false
    // once there are some.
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
    // The thread holds a reference to this object, so it must exist before the thread starts and
    // outlive it. Batch numbers start again with it.
    s.shared = std::make_unique<Shared>();
    s.nextBatch = 0;
    s.thread = std::thread(StoreThread, std::ref(*s.shared), s.path, s.mode == Mode::Waiting);
  }
  return true;
}

// Without a thread this only sets the mode. The values stay readable in memory until the next Open
// clears them.
void PlayerPrefs::Close(std::chrono::milliseconds wait) {
  Store& s = S();
  if (s.shared) {
    AdoptLateValues(s);
    const std::uint64_t batch = HandOver(s);
    // HandOver gives 0 when nothing was pending, but batches handed over earlier may still be
    // unsaved: with nextBatch at 4, the wait is for 4.
    const std::uint64_t last = std::max(batch, s.nextBatch);
    if (!WaitFor(s, last, true, wait)) {
      Log::Error(fmt::format("PlayerPrefs: \"{}\" is still locked or failing after {:.1f} s; the latest changes of "
                             "this run were not saved",
                             s.path, std::chrono::duration<double>(wait).count()));
    }
    // The thread has to be stopped before the state it refers to is freed.
    StopStoreThread(s.thread, *s.shared);
    s.shared.reset();
  }
  s.mode = Mode::Closed;
}

// A value stored as text gives the default too; nothing is converted.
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
    // An unchanged value makes no work for the thread, except while waiting, when the value on
    // disk may differ from the one in memory.
    if (const auto* i = std::get_if<std::int32_t>(&it->second); i && *i == value && !Waiting()) return;
    it->second = value;
  } else {
    s.values.emplace(std::string(key), value);
  }
  MarkChanged(s, key, value);
}

// While the stored value is unknown, the change is kept as an amount to add. Adding 5 and then 3
// to an unseen key shows 8 in memory and leaves "add 8" pending, as "set to 8" would overwrite
// whatever is stored.
std::int32_t PlayerPrefs::AddInt(std::string_view key, std::int32_t amount) {
  Store& s = S();
  const std::int32_t before = GetInt(key, 0);
  // Summed in 64 bits, as two 32-bit values can overflow before the clamp.
  const std::int32_t after = ClampToInt32(static_cast<std::int64_t>(before) + amount);
  // The total can be written outright if the store has been read, the key was set or deleted in
  // this run, or everything was cleared.
  const bool known = !Waiting() || s.settledKeys.count(key) || s.clearedWhileWaiting;
  if (known) {
    SetInt(key, after);
    return after;
  }
  s.values.insert_or_assign(std::string(key), after);
  auto [it, fresh] = s.pending.changes.try_emplace(std::string(key));
  // A new entry, or one that is not an addition, starts again from zero before the amount is
  // added.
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
    // The same rule as in SetInt: equal text is skipped unless the store is still waited for.
    if (const auto* text = std::get_if<std::string>(&it->second); text && *text == value && !Waiting()) return;
    it->second = std::string(value);
  } else {
    s.values.emplace(std::string(key), std::string(value));
  }
  MarkChanged(s, key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

// Deleting an absent key changes nothing, except while waiting: the store may hold it, so the
// deletion is recorded anyway.
void PlayerPrefs::DeleteKey(std::string_view key) {
  Store& s = S();
  const auto it = s.values.find(key);
  if (it != s.values.end()) s.values.erase(it);
  else if (!Waiting()) return;
  MarkChanged(s, key, std::nullopt);
}

// Earlier pending changes are dropped, since the clear overrides them; later ones gather beside
// the flag. While waiting, this also makes every key's value known, so AddInt goes back to plain
// totals.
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

// A change counts as pending until it is written: in `pending`, handed to the thread, or being
// saved.
bool PlayerPrefs::hasPendingChanges() {
  Store& s = S();
  if (!s.pending.empty()) return true;
  if (!s.shared) return false;
  std::lock_guard lock(s.shared->mutex);
  return s.shared->saving || !s.shared->handed.empty();
}

// Waits for one more attempt, at most 10 seconds, and not for success. On failure the changes stay
// with the thread. Without a thread it succeeds only if nothing is pending.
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
      // Copied under the lock so that logging happens outside it.
      std::lock_guard lock(s.shared->mutex);
      failed = s.shared->lastAttemptFailed;
    }
    LogFailureOnce(s, failed ? "the store file is locked or failing" : "the store is still busy");
    return false;
  }
  s.failureLogged = false;
  return true;
}

// Never waits for the disk, so it suits a call in every frame; with nothing pending, HandOver does
// not wake the thread.
void PlayerPrefs::CommitInBackground() {
  Store& s = S();
  if (!s.shared) return;
  AdoptLateValues(s);
  HandOver(s);
}

void PlayerPrefs::InstallFrameCommit() {
  Store& s = S();
  Runtime& runtime = Runtime::Get();
  // Removing the earlier hooks first keeps a second call from committing twice per frame.
  runtime.RemoveHook(s.endOfFrameHook);
  runtime.RemoveHook(s.quitHook);
  s.endOfFrameHook = runtime.AddEndOfFrameHook([] { CommitInBackground(); });
  s.quitHook = runtime.AddQuitHook([] { Close(); });
}

}  // namespace engine
