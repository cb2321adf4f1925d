#pragma once
// A list of parameterless listeners, fired together: holds the pending rewarded-video
// callback of the host bridge.

#include <functional>
#include <vector>

class RewardEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  // Fires every listener in the order added. A listener may replace the listeners (a paid
  // callback asking for the next video): the ones of this firing still run.
  void Invoke() {
    std::vector<std::function<void()>> firing = listeners_;
    for (auto& listener : firing)
      if (listener) listener();
  }

 private:
  std::vector<std::function<void()>> listeners_;
};
