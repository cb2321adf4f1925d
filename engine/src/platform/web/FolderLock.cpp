// One game per browser storage: the page holds a lock of the browser's (navigator.locks) for
// as long as its tab is open, and starts the game knowing whether it got it (app/web/page.js).
// A second tab's game is told the storage is in use, as a second desktop copy is.
#include "engine/platform/FolderLock.h"

#include <emscripten/emscripten.h>

namespace engine {

FolderLock::Result FolderLock::Take(const std::string&, std::string* why) {
  const bool held = MAIN_THREAD_EM_ASM_INT({ return Module["glooperyHoldsStorage"] ? 1 : 0; }) != 0;
  if (held) return Result::Taken;
  if (why) *why = "another tab or window of this browser";
  return Result::InUse;
}

void FolderLock::Release() {}

}  // namespace engine
