#include "engine/platform/Platform.h"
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
  return set;
}

}  // namespace platform

void InstallBuildPlatform() { platform::Install(platform::WebSet()); }

}  // namespace engine
