#pragma once
// What the preference store keeps and hands over: values, the changes of a key waiting to be
// stored, and batches of them (one frame's, or several merged while the file was busy).

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine::internal::prefs {

using PrefValue = std::variant<std::int32_t, std::string>;
using PrefValues = std::map<std::string, PrefValue, std::less<>>;

inline std::int32_t ClampToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// One key's change waiting to be stored. While the stored values could not be read yet (the
// file was locked at start), an integer changed only by additions keeps the sum of those
// additions instead of a value, so that the coins of that run land on top of the stored ones.
struct Change {
  std::optional<PrefValue> value;  // the new value; none: the key was removed
  std::int64_t added = 0;          // used when `relative`
  bool relative = false;
};

struct Batch {
  bool clear = false;  // every stored key is removed before the changes
  std::map<std::string, Change, std::less<>> changes;
  bool empty() const { return !clear && changes.empty(); }
};

// `later` on top of `earlier`, as if both had been made one after the other.
inline void MergeInto(Batch& earlier, Batch&& later) {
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

// The stored values as read from the file, and how many could not be used.
struct Loaded {
  PrefValues values;
  int skipped = 0;
};

}  // namespace engine::internal::prefs
