// A store locked by another program at start: the run goes on without its stored values,
// keeping coins added meanwhile as additions, and takes the stored values in once the store's
// thread could read them, the run's own changes on top.
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "store/PrefsState.h"

namespace engine::internal::prefs {

void RememberHandedAdditions(Store& s, std::uint64_t batch) {
  std::map<std::string, std::int64_t, std::less<>> additions;
  for (const auto& [key, change] : s.pending.changes)
    if (change.relative) additions.emplace(key, change.added);
  if (!additions.empty()) s.handedAdditions.emplace_back(batch, std::move(additions));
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
  PrefValues merged = std::move(loaded->values);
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

}  // namespace engine::internal::prefs
