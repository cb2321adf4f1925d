#pragma once
// The platform's services, one small interface each, and the one place a set of them is
// installed. The runtime starts on the null set; the app installs the desktop's (or the
// web build its own) before its first scene; tests install the null set, the desktop's or a
// set with fakes in it. The game never sees any of this: it calls the engine's faces
// (NativeCamera, NativeGallery, NativeShare, Toast, Application::OpenURL, Mail, DisplayInfo,
// SystemInfo, the data and pictures folders), which ask the installed set.

#include <memory>

#include "platform/CameraService.h"
#include "platform/DeviceService.h"
#include "platform/DisplayService.h"
#include "platform/FolderService.h"
#include "platform/GalleryService.h"
#include "platform/MailService.h"
#include "platform/OpenerService.h"
#include "platform/ShareService.h"
#include "platform/ToastService.h"

namespace engine::platform {

struct PlatformSet {
  const char* name = "";
  std::shared_ptr<CameraService> camera;
  std::shared_ptr<GalleryService> gallery;
  std::shared_ptr<ShareService> share;
  std::shared_ptr<ToastService> toasts;
  std::shared_ptr<OpenerService> opener;
  std::shared_ptr<MailService> mail;
  std::shared_ptr<FolderService> folders;
  std::shared_ptr<DisplayService> display;
  std::shared_ptr<DeviceService> device;
};

// The services of each platform. A set may leave services empty: Install fills them from
// the null set, so a new platform can come up one service at a time.
PlatformSet NullSet();
PlatformSet DesktopSet();

// Makes `set` the services in use, on the main thread: the open requests of the engine's
// faces are dropped (no answer comes from the old set), the app facts' slots are filled.
// The old services live on while a worker still uses them.
void Install(PlatformSet set);

// The set in use (the null set until one is installed). A copy, safe from any thread; a
// worker that calls a service keeps it alive while it does.
PlatformSet Services();

}  // namespace engine::platform
