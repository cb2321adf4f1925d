#pragma once
// Where a script's pointer, finger and key steps go. On the desktop (and in tests) they are
// queued into the input snapshot. In a browser page driven from outside (scripts/web_run.py)
// they are handed out to the page, which makes each one the browser's own input event (a
// finger's touch, the mouse, a key) at its place on the page; the script waits until the
// page has delivered them before its next step.
#include "engine/input/Input.h"

namespace engine::internal {
// True when `event` was handed out (it must not be queued as well).
bool HandOutScriptInput(const InputEvent& event);
// Sends the events handed out since the last call, as one batch.
void SendHandedOutInput();
// True while a batch handed out has not been delivered yet.
bool HandedOutInputPending();
// True when this run hands its input out (a page driven from outside).
bool HandsOutScriptInput();
}  // namespace engine::internal
