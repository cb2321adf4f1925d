#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "platform/InGameToasts.h"
#include "platform/PlatformSet.h"

namespace engine::platform {
namespace {

// No camera: the game says so and never asks for a photo.
class NullCamera final : public CameraService {
 public:
  CameraSource source() override { return CameraSource::None; }
  std::string description() override { return {}; }
  CameraPermission TakePhoto(std::function<void(CameraShot)> done) override {
    done({});
    return CameraPermission::Granted;
  }
};

// No pictures to choose from: every pick answers so, in the next frame.
class NullGallery final : public GalleryService {
 public:
  void Choose(const GalleryTexts&, std::function<void(GalleryChoice)> done) override {
    Runtime::Get().PostToMainThread([done = std::move(done)] { done({{}, {}, "there are no pictures here", {}}); });
  }
  bool open() override { return false; }
  void Cancel() override {}
  void Reset() override {}
};

// Takes every share and keeps the last one in memory; no chooser is drawn.
class NullShare final : public ShareService {
 public:
  void Offer(SharedPicture picture, std::function<void(const ShareOutcome&)> done) override {
    last_ = std::move(picture);
    done({true, {}});
  }
  bool chooserOpen() override { return false; }
  void CloseChooser() override {}

 private:
  SharedPicture last_;
};

// Addresses go nowhere; each counts as handed over (Application::openedUrls lists them).
class NullOpener final : public OpenerService {
 public:
  bool Open(const std::string&) override { return true; }
};

class NullMail final : public MailService {
 public:
  MailResult Send(const MailAccount&, const MailMessage&) override {
    MailResult result;
    result.error = "this platform has no mail transport";
    return result;
  }
};

// A data folder of the null set's own beside the player's (gloopery-null), so that a test
// that names none never reads or writes the player's slimes; shared pictures in it.
class NullFolders final : public FolderService {
 public:
  std::string dataFolder() override {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/gloopery-null";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/gloopery-null";
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return (ec ? std::string("/tmp") : temp.string()) + "/gloopery-null";
  }
  std::string picturesFolder() override { return Application::persistentDataPath() + "/Pictures"; }
  bool syncAfterWrite() const override { return false; }
  void Sync() override {}
};

// No display: the screen's size, a density of 0, not full screen.
class NullDisplay final : public DisplayService {
 public:
  int width() override { return Screen::width(); }
  int height() override { return Screen::height(); }
  float dpi() override { return 0.0f; }
  bool fullScreen() override { return false; }
};

class NullDevice final : public DeviceService {
 public:
  DeviceFacts Read() override {
    DeviceFacts facts;
    facts.model = "none";
    facts.name = "none";
    facts.type = "Unknown";
    facts.uniqueIdentifier = "0";
    facts.operatingSystem = "none";
    facts.processorType = "none";
    facts.processorCount = 1;
    facts.systemMemoryMiB = 0;
    return facts;
  }
};

}  // namespace

PlatformSet NullSet() {
  PlatformSet set;
  set.name = "null";
  set.camera = std::make_shared<NullCamera>();
  set.gallery = std::make_shared<NullGallery>();
  set.share = std::make_shared<NullShare>();
  set.toasts = std::make_shared<InGameToasts>();
  set.opener = std::make_shared<NullOpener>();
  set.mail = std::make_shared<NullMail>();
  set.folders = std::make_shared<NullFolders>();
  set.display = std::make_shared<NullDisplay>();
  set.device = std::make_shared<NullDevice>();
  return set;
}

}  // namespace engine::platform
