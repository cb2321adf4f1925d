/*
 * Builds the desktop's set of services and installs it as the platform of this build. Camera,
 * opener, folders, display, device and mail are the desktop's own; gallery, share and toasts are
 * drawn in the game.
 */
#include "engine/platform/Platform.h"
#include "platform/InGamePicker.h"
#include "platform/InGameShare.h"
#include "platform/InGameToasts.h"
#include "platform/desktop/DesktopServices.h"

namespace engine::platform {

PlatformSet DesktopSet() {
  PlatformSet set;
  set.name = "desktop";
  set.camera = MakeDesktopCamera();
  // Passes the function, not a path: no folder is looked up here.
  set.gallery = MakeInGamePicker(&DesktopGalleryFolder);
  set.share = MakeInGameShare();
  set.toasts = std::make_shared<InGameToasts>();
  set.opener = MakeDesktopOpener();
  set.mail = MakeSmtpMail();
  set.folders = MakeDesktopFolders();
  set.display = MakeSdlDisplay();
  set.device = MakeDesktopDevice();
  return set;
}

}  // namespace engine::platform

void engine::InstallBuildPlatform() { platform::Install(platform::DesktopSet()); }
