#include "platform/PlatformSet.h"

#include <mutex>

#include "core/AppInternal.h"
#include "engine/platform/NativeCamera.h"
#include "engine/platform/NativeGallery.h"
#include "engine/platform/Platform.h"
#include "ui/ToastInternal.h"

namespace engine::platform {
namespace {

struct Installed {
  std::mutex mutex;
  PlatformSet set;
  bool filled = false;
};

Installed& I() {
  static Installed* installed = new Installed;  // workers may still ask during exit
  return *installed;
}

// A set's empty places taken from the null set.
void FillGaps(PlatformSet& set) {
  const PlatformSet none = NullSet();
  if (!set.camera) set.camera = none.camera;
  if (!set.gallery) set.gallery = none.gallery;
  if (!set.share) set.share = none.share;
  if (!set.toasts) set.toasts = none.toasts;
  if (!set.opener) set.opener = none.opener;
  if (!set.mail) set.mail = none.mail;
  if (!set.folders) set.folders = none.folders;
  if (!set.display) set.display = none.display;
  if (!set.device) set.device = none.device;
  if (!set.name || !*set.name) set.name = none.name;
}

// The app facts and the toast ask through the set in use at the time of asking.
void FillSlots() {
  internal::AppSlots slots;
  slots.openUrl = [](const std::string& address) { return Services().opener->Open(address); };
  slots.dataFolder = [] { return Services().folders->dataFolder(); };
  slots.picturesFolder = [] { return Services().folders->picturesFolder(); };
  slots.deviceFacts = [] { return Services().device->Read(); };
  internal::FillAppSlots(std::move(slots));
  internal::SetToastPresenter([](const std::string& text, float seconds) { Services().toasts->Show(text, seconds); });
}

// The slots ask through Services(), which comes up on the null set when nothing was installed:
// filled before main, so an app fact asked before the runtime exists still has a platform.
const bool kSlotsFilled = (FillSlots(), true);

}  // namespace

void Install(PlatformSet set) {
  FillGaps(set);
  PlatformSet old;
  {
    std::lock_guard lock(I().mutex);
    old = std::exchange(I().set, std::move(set));
    I().filled = true;
  }
  FillSlots();
  // What the old set was asked is never answered now: its dialogs close, the faces forget it.
  if (old.share) old.share->CloseChooser();
  if (old.gallery) old.gallery->Reset();
  NativeCamera::Reset();
  NativeGallery::Reset();
}

PlatformSet Services() {
  {
    std::lock_guard lock(I().mutex);
    if (I().filled) return I().set;
  }
  Install(NullSet());
  std::lock_guard lock(I().mutex);
  return I().set;
}

}  // namespace engine::platform

namespace engine {

void InstallDesktopPlatform() { platform::Install(platform::DesktopSet()); }
void InstallNullPlatform() { platform::Install(platform::NullSet()); }
const char* PlatformName() { return platform::Services().name; }

}  // namespace engine
