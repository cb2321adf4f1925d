#include "platform/desktop/DesktopServices.h"

#include <optional>

#include "engine/store/Settings.h"
#include "platform/PictureWorker.h"
#include "platform/desktop/V4l2Webcam.h"

namespace engine::platform {
namespace {

// "camera.webcam" = false leaves the webcam alone (a player's choice, and tests on machines
// that have one).
std::optional<internal::Webcam> Webcam() {
  if (!Settings::GetBool("camera.webcam", true)) return std::nullopt;
  return internal::FindWebcam();
}

// The first V4L2 webcam: a photo is one frame, grabbed in the background and written as a PNG
// into the data folder's "Camera" folder. The desktop never asks for a permission: a webcam
// whose device the player may not open is Denied.
class DesktopCamera final : public CameraService {
 public:
  CameraSource source() override { return Webcam() ? CameraSource::Webcam : CameraSource::None; }

  std::string description() override {
    const auto webcam = Webcam();
    return webcam ? webcam->name + " (" + webcam->device + ")" : std::string();
  }

  CameraPermission TakePhoto(std::function<void(CameraShot)> done) override {
    const std::optional<internal::Webcam> webcam = Webcam();
    if (!webcam) {
      done({{}, "the webcam is gone"});
      return CameraPermission::Granted;
    }
    if (!webcam->mayOpen) {
      done({{}, webcam->device + " may not be opened by this user (the video group grants it)"});
      return CameraPermission::Denied;
    }
    // Named here: the data folder belongs to the main thread.
    const std::string path = NewCameraPhotoPath();
    internal::RequestWorker().Post([path, device = webcam->device, done = std::move(done)] {
      Texture2D frame;
      std::string error;
      if (!internal::CaptureWebcamFrame(device, frame, error)) {
        done({{}, error});
      } else if (!frame.SavePng(path)) {
        done({{}, "the photo could not be written to " + path});
      } else {
        done({path, {}});
      }
    });
    return CameraPermission::Granted;
  }
};

}  // namespace

std::shared_ptr<CameraService> MakeDesktopCamera() { return std::make_shared<DesktopCamera>(); }

}  // namespace engine::platform
