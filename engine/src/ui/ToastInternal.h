#pragma once
// Where Toast::Show sends its messages: the platform's toasts, which it fills when a set is
// installed (platform/PlatformSet.cpp); the in-game toast until then.

#include <functional>
#include <string>

namespace engine::internal {

void SetToastPresenter(std::function<void(const std::string& text, float seconds)> presenter);
// The in-game toast: queued, shown one at a time over the game by the renderer.
void QueueInGameToast(std::string text, float seconds);

}  // namespace engine::internal
