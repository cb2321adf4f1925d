/*
 * Takes one photo at a time, from the platform's camera or from a picture file named in the
 * settings, and gives the game its path. TakePicture marks the camera busy, the picture is decoded
 * on the request worker, and Deliver posts the outcome to the main thread, where the shared state
 * is updated and the callback runs. The decoded picture waits in that state for LoadImageAtPath,
 * which can then answer without reading the file again. A generation number ties each request to
 * the state it began in, so Reset can abandon requests that are still under way.
 */
#include "engine/platform/NativeCamera.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "core/LocalTimeStamp.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/PictureFile.h"
#include "engine/core/Runtime.h"
#include "engine/store/Settings.h"
#include "platform/CameraService.h"
#include "platform/PictureWorker.h"
#include "platform/PlatformSet.h"

namespace engine {

namespace {

struct CameraState {
  bool busy = false;
  // Requests from before a Reset never call back.
  std::uint64_t generation = 0;
  // Keeps the "no camera" message to one log line until the next Reset.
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

// Ends a request on the main thread: the camera is free again before the callback runs, so
// the callback may ask for the next photo.
// `warning` (why nothing was taken) is logged there too, where the log's listeners hear it.
void Deliver(std::uint64_t generation, NativeCamera::PictureCallback callback, std::string path, int maxSize,
             std::optional<PictureLoad> load, std::string warning = {}) {
  Runtime::Get().PostToMainThread([=, callback = std::move(callback), load = std::move(load)]() mutable {
    CameraState& c = C();
    // A Reset came in between: the busy flag may already belong to a newer request, so nothing is
    // touched.
    if (generation != c.generation) return;
    c.busy = false;
    if (!warning.empty()) Log::Warning("Camera: " + warning + "; nothing was taken");
    // Stored before the callback runs, so a callback that calls LoadImageAtPath at once finds it.
    // A request that took nothing leaves an earlier prepared picture in place.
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

// The setting outranks the platform's camera and is read on each call, so a change takes effect at
// once.
CameraSource NativeCamera::source() {
  if (!StandInPicture().empty()) return CameraSource::StandIn;
  return platform::Services().camera->source();
}

std::string NativeCamera::sourceDescription() {
  if (std::string picture = StandInPicture(); !picture.empty()) return "stand-in camera: " + picture;
  return platform::Services().camera->description();
}

bool NativeCamera::IsCameraBusy() { return C().busy; }

// An empty path in the callback means nothing was taken. A call while another request is busy is
// ignored: it returns Granted, but its callback is dropped and does not run.
CameraPermission NativeCamera::TakePicture(PictureCallback callback, int maxSize) {
  CameraState& c = C();
  if (c.busy) return CameraPermission::Granted;
  // Read here on the main thread and carried through the worker, so that Deliver can compare it
  // with the generation of the moment it runs.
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

  const auto camera = platform::Services().camera;
  // Set before the service is asked, as it may answer inside the call. Only Deliver and Reset
  // clear it, so a service that accepts a photo has to call back.
  c.busy = true;
  if (camera->source() == CameraSource::None) {
    if (!c.toldNone) Log::Message("Camera: this computer has no camera; nothing was taken");
    c.toldNone = true;
    Deliver(generation, std::move(callback), {}, maxSize, std::nullopt);
    return CameraPermission::Granted;
  }
  // The photo is decoded in the background too, before the game hears of it.
  return camera->TakePhoto([=, callback = std::move(callback)](platform::CameraShot shot) mutable {
    if (shot.path.empty()) {
      Deliver(generation, std::move(callback), {}, maxSize, std::nullopt, std::move(shot.warning));
      return;
    }
    internal::RequestWorker().Post([=, callback = std::move(callback), path = std::move(shot.path)]() mutable {
      Deliver(generation, std::move(callback), path, maxSize, PictureFile::Load(path, maxSize));
    });
  });
}

// The prepared picture is used only when both path and size match, and only once: it is moved out,
// and a second call for the same path decodes the file here, on the calling thread. `why` is
// written only on failure; a failed background decode reports its kept error the same way.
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

// Waits for the decoding only. The answers are still queued for the main thread afterwards, and
// the worker is shared with the gallery's picks, so those are waited for too.
void NativeCamera::WaitForBackgroundWork() { internal::RequestWorker().Drain(); }

void NativeCamera::Reset() {
  CameraState& c = C();
  // Deliveries already posted or still decoding now carry an old number and are dropped, which is
  // what lets the busy flag be cleared here.
  ++c.generation;
  c.busy = false;
  c.toldNone = false;
  c.prepared.reset();
}

// Creates the folder if needed, but does not report a failure to do so. Names carry the local time
// to the second; if that file exists, the next tries end in "-2", "-3" and so on.
std::string platform::NewCameraPhotoPath() {
  const std::filesystem::path folder = std::filesystem::path(Application::persistentDataPath()) / "Camera";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string stamp = internal::LocalTimeStamp("%Y%m%d_%H%M%S");
  std::filesystem::path path = folder / fmt::format("IMG_{}.png", stamp);
  for (int n = 2; std::filesystem::exists(path, ec); ++n) path = folder / fmt::format("IMG_{}-{}.png", stamp, n);
  return path.string();
}

}  // namespace engine
