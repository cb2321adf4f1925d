// A page driven from outside says so in Module.glooperyOutsideInput ("touch" or "mouse"); the
// script's pointer, finger and key steps then leave as a batch on the console
// ("gloopery-input {...}", with each point also in the page's CSS pixels), and the driver
// answers by setting Module.glooperyInputDone to the batch's number once the browser has taken
// them as its own input events.
#include "script/ScriptInput.h"

#include <emscripten/emscripten.h>

#include <string>

namespace engine::internal {
namespace {

int OutsideMode() {
  static const int mode = EM_ASM_INT({
    const m = Module["glooperyOutsideInput"];
    return m === "touch" ? 2 : (m === "mouse" ? 1 : 0);
  });
  return mode;
}

const char* KindName(InputEvent::Type type) {
  switch (type) {
    case InputEvent::Type::PointerDown: return "down";
    case InputEvent::Type::PointerMove: return "move";
    case InputEvent::Type::PointerUp: return "up";
    case InputEvent::Type::TouchDown: return "fingerdown";
    case InputEvent::Type::TouchMove: return "fingermove";
    case InputEvent::Type::TouchUp: return "fingerup";
    case InputEvent::Type::KeyDown: return "keydown";
    case InputEvent::Type::KeyUp: return "keyup";
    case InputEvent::Type::Wheel: return nullptr;  // the wheel stays the game's own
  }
  return nullptr;
}

}  // namespace

bool HandOutScriptInput(const InputEvent& event) {
  if (OutsideMode() == 0) return false;
  const char* kind = KindName(event.type);
  if (!kind) return false;
  const std::string key(KeyName(event.key));
  EM_ASM({
    (Module["glooperyBatch"] = Module["glooperyBatch"] || []).push(
        {kind: UTF8ToString($0), x: $1, y: $2, finger: $3, key: UTF8ToString($4)});
  }, kind, event.position.x, event.position.y, event.fingerId, key.c_str());
  return true;
}

void SendHandedOutInput() {
  if (OutsideMode() == 0) return;
  EM_ASM({
    const events = Module["glooperyBatch"] || [];
    if (!events.length) return;
    Module["glooperyBatch"] = [];
    const id = (Module["glooperyBatchId"] || 0) + 1;
    Module["glooperyBatchId"] = id;
    // Frame pixels from the bottom-left corner to the page's CSS pixels from its top-left.
    const canvas = Module["canvas"];
    const box = canvas.getBoundingClientRect();
    for (const e of events) {
      e.cssX = box.left + e.x * box.width / canvas.width;
      e.cssY = box.top + (canvas.height - e.y) * box.height / canvas.height;
    }
    console.debug("gloopery-input " + JSON.stringify({id: id, mode: Module["glooperyOutsideInput"], events: events}));
  });
}

bool HandsOutScriptInput() { return OutsideMode() != 0; }

bool HandedOutInputPending() {
  if (OutsideMode() == 0) return false;
  return EM_ASM_INT({ return (Module["glooperyBatchId"] || 0) !== (Module["glooperyInputDone"] || 0) ? 1 : 0; }) != 0;
}

}  // namespace engine::internal
