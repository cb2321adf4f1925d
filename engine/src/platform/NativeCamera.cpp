#include "engine/platform/NativeCamera.h"

#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/PictureFile.h"
#include "engine/core/Runtime.h"
#include "engine/store/Settings.h"
#include "core/LocalTimeStamp.h"
#include "platform/PictureWorker.h"
#include "platform/V4l2Webcam.h"

namespace engine {

namespace {

struct CameraState {
  bool busy = false;
  // Requests from before a Reset never call back.
  std::uint64_t generation = 0;
  bool toldNone = false;
  // The photo just taken, decoded in the background at the asked size.
  struct Prepared {
    std::string path;
    int maxSize = 0;
    PictureLoad load;
  };
  std::optional<Prepared> prepared;
};

CameraState& C() {
  static CameraState state;
  return state;
}

std::string StandInPicture() { return Settings::GetString("camera.picture"); }

// "camera.webcam" = false leaves the webcam alone (a player's choice, and tests on machines
// that have one).
std::optional<internal::Webcam> Webcam() {
  if (!Settings::GetBool("camera.webcam", true)) return std::nullopt;
  return internal::FindWebcam();
}

// "IMG_20240131_154502.png" in the data folder's "Camera" folder.
std::string NewPhotoPath() {
  const std::filesystem::path folder = std::filesystem::path(Application::persistentDataPath()) / "Camera";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string stamp = internal::LocalTimeStamp("%Y%m%d_%H%M%S");
  std::filesystem::path path = folder / fmt::format("IMG_{}.png", stamp);
  for (int n = 2; std::filesystem::exists(path, ec); ++n) path = folder / fmt::format("IMG_{}-{}.png", stamp, n);
  return path.string();
}

// Ends a request on the main thread: the camera is free again before the callback runs, so
// the callback may ask for the next photo.
// `warning` (why nothing was taken) is logged there too, where the log's listeners hear it.
void Deliver(std::uint64_t generation, NativeCamera::PictureCallback callback, std::string path, int maxSize,
             std::optional<PictureLoad> load, std::string warning = {}) {
  Runtime::Get().PostToMainThread([=, callback = std::move(callback), load = std::move(load)]() mutable {
    CameraState& c = C();
    if (generation != c.generation) return;
    c.busy = false;
    if (!warning.empty()) Log::Warning("Camera: " + warning + "; nothing was taken");
    if (load) c.prepared = CameraState::Prepared{path, maxSize, std::move(*load)};
    if (callback) callback(path);
  });
}

}  // namespace

const char* ToString(CameraPermission permission) {
  switch (permission) {
    case CameraPermission::Denied: return "Denied";
    case CameraPermission::Granted: return "Granted";
    case CameraPermission::ShouldAsk: return "ShouldAsk";
  }
  return "Denied";
}

CameraSource NativeCamera::source() {
  if (!StandInPicture().empty()) return CameraSource::StandIn;
  if (Webcam()) return CameraSource::Webcam;
  return CameraSource::None;
}

std::string NativeCamera::sourceDescription() {
  if (std::string picture = StandInPicture(); !picture.empty()) return "stand-in camera: " + picture;
  if (auto webcam = Webcam()) return webcam->name + " (" + webcam->device + ")";
  return {};
}

bool NativeCamera::IsCameraBusy() { return C().busy; }

CameraPermission NativeCamera::TakePicture(PictureCallback callback, int maxSize) {
  CameraState& c = C();
  if (c.busy) return CameraPermission::Granted;
  const std::uint64_t generation = c.generation;

  if (std::string picture = StandInPicture(); !picture.empty()) {
    c.busy = true;
    internal::RequestWorker().Post([=, callback = std::move(callback)]() mutable {
      std::error_code ec;
      // Only a name that leads nowhere is missing; a link loop, say, is named for what it is.
      if (const auto type = std::filesystem::status(picture, ec).type(); ec || type == std::filesystem::file_type::not_found) {
        Deliver(generation, std::move(callback), {}, maxSize, std::nullopt,
                "the stand-in camera's picture " + picture +
                    (type == std::filesystem::file_type::not_found ? " does not exist"
                                                                    : " cannot be opened (" + ec.message() + ")"));
        return;
      }
      Deliver(generation, std::move(callback), picture, maxSize, PictureFile::Load(picture, maxSize));
    });
    return CameraPermission::Granted;
  }

  const std::optional<internal::Webcam> webcam = Webcam();
  if (!webcam) {
    if (!c.toldNone) Log::Message("Camera: this computer has no camera; nothing was taken");
    c.toldNone = true;
    c.busy = true;
    Deliver(generation, std::move(callback), {}, maxSize, std::nullopt);
    return CameraPermission::Granted;
  }
  if (!webcam->mayOpen) {
    c.busy = true;
    Deliver(generation, std::move(callback), {}, maxSize, std::nullopt,
            webcam->device + " may not be opened by this user (the video group grants it)");
    return CameraPermission::Denied;
  }
  c.busy = true;
  // Named here: the data folder belongs to the main thread.
  const std::string path = NewPhotoPath();
  internal::RequestWorker().Post([=, device = webcam->device, callback = std::move(callback)]() mutable {
    Texture2D frame;
    std::string error;
    if (!internal::CaptureWebcamFrame(device, frame, error)) {
      Deliver(generation, std::move(callback), {}, maxSize, std::nullopt, error);
      return;
    }
    if (!frame.SavePng(path)) {
      Deliver(generation, std::move(callback), {}, maxSize, std::nullopt, "the photo could not be written to " + path);
      return;
    }
    Deliver(generation, std::move(callback), path, maxSize, PictureFile::Load(path, maxSize));
  });
  return CameraPermission::Granted;
}

std::shared_ptr<Texture2D> NativeCamera::LoadImageAtPath(const std::string& path, int maxSize, std::string* why) {
  CameraState& c = C();
  PictureLoad load;
  if (c.prepared && c.prepared->path == path && c.prepared->maxSize == maxSize) {
    load = std::move(c.prepared->load);
    c.prepared.reset();
  } else {
    load = PictureFile::Load(path, maxSize);
  }
  if (!load && why) *why = load.error;
  return load.texture;
}

void NativeCamera::WaitForBackgroundWork() { internal::RequestWorker().Drain(); }

void NativeCamera::Reset() {
  CameraState& c = C();
  ++c.generation;
  c.busy = false;
  c.toldNone = false;
  c.prepared.reset();
}

}  // namespace engine
