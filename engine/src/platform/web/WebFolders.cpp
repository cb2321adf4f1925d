// The player's folders in the browser's storage: the page mounts the home folder on the
// browser's IndexedDB and reads it back before the game starts (app/web/pre.js). A file
// written there lives in memory until it is synced: the frame that wrote syncs it, and so
// does quitting and the page being hidden or closed.
#include <emscripten/emscripten.h>

#include "platform/FolderService.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/web/WebServices.h"

namespace engine::platform {
namespace {

class WebFolders final : public FolderService {
 public:
  std::string dataFolder() override { return kWebHome + "/.local/share/gloopery"; }
  std::string picturesFolder() override { return WebPicturesFolder() + "/Gloopery"; }
  bool syncAfterWrite() const override { return true; }
  void Sync() override {
    // The page's storage belongs to its own thread; a sync asked for while one runs follows it.
    MAIN_THREAD_ASYNC_EM_ASM({
      if (Module["glooperySync"]) Module["glooperySync"]();
    });
  }
};

}  // namespace

std::string WebPicturesFolder() { return kWebHome + "/Pictures"; }

// The folder the in-game picker lists, which the gallery still asks by the desktop's name.
std::string DesktopPicturesFolder() { return WebPicturesFolder(); }

std::shared_ptr<FolderService> MakeWebFolders() { return std::make_shared<WebFolders>(); }

}  // namespace engine::platform
