#include "engine/platform/Platform.h"
#include "platform/InGameShare.h"
#include "platform/InGameToasts.h"
#include "platform/web/WebServices.h"

namespace engine {

namespace platform {

PlatformSet WebSet() {
  PlatformSet set;
  set.name = "web";
  set.toasts = std::make_shared<InGameToasts>();
  set.opener = MakeWebOpener();
  set.mail = MakeWebMail();
  set.folders = MakeWebFolders();
  set.display = MakeWebDisplay();
  set.device = MakeWebDevice();
  set.camera = MakeWebCamera();
  // The browser's file chooser; the chosen file goes through the same checks and decoders.
  set.gallery = MakeWebGallery();
  // The in-game chooser: "open" hands the kept picture to the browser as a download.
  set.share = MakeInGameShare();
  return set;
}

}  // namespace platform

void InstallBuildPlatform() { platform::Install(platform::WebSet()); }

}  // namespace engine
