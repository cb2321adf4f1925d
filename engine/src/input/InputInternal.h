#pragma once
// The frame loop's side of input.

#include <functional>
#include <string_view>

#include "engine/input/Input.h"

namespace engine::internal {

// Hears every event as it is queued for a snapshot, and every text committed to a focused
// field, on the thread that queues it; empty functions stop it. The input recorder listens.
// The text half of the observer, called by TextInput.
std::function<void(std::string_view)>& TextObserver();
void SetInputObserver(std::function<void(const InputEvent&)> onEvent, std::function<void(std::string_view)> onText);

// Builds this frame's snapshot from the events queued since the last one.
void BeginInputFrame();
// A key that went down this frame and that the engine has acted on (a dialog's back key):
// the game sees neither the press, nor the key held, nor its release.
void TakeKeyPress(Key key);
void ResetInput();

}  // namespace engine::internal
