/*
 * Hands nothing out: Deliver queues every event itself, and Advance never finds a batch pending.
 */
#include "script/ScriptInput.h"

namespace engine::internal {

bool HandOutScriptInput(const InputEvent&) { return false; }
void SendHandedOutInput() {}
bool HandedOutInputPending() { return false; }
bool HandsOutScriptInput() { return false; }

}  // namespace engine::internal
