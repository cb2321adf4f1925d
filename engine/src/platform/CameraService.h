#pragma once
// The device's camera: takes one photo into a picture file. The engine's side (NativeCamera)
// keeps one request at a time, answers the stand-in camera itself, decodes the photo in the
// background at the asked size and calls the game back on the main thread.

#include <functional>
#include <string>

#include "engine/platform/NativeCamera.h"

namespace engine::platform {

struct CameraShot {
  std::string path;     // the photo's file; empty when nothing was taken
  std::string warning;  // why nothing was taken, for the log; empty when the player cancelled
};

// A new file name for a photo: "IMG_20240131_154502.png" in the data folder's "Camera" folder
// (made when missing), with "-2", "-3"... when photos come within a second.
std::string NewCameraPhotoPath();

class CameraService {
 public:
  virtual ~CameraService() = default;
  // What takes the photos: None when the device has none (the game then says so and never
  // asks for a photo), Webcam when a camera does.
  virtual CameraSource source() = 0;
  // The camera's name for the log; empty when there is none.
  virtual std::string description() = 0;
  // Takes one photo, asking the player's permission where the platform does. Answers the
  // permission at once; `done` then runs exactly once (also after Denied), from any thread,
  // possibly inside this call.
  virtual CameraPermission TakePhoto(std::function<void(CameraShot)> done) = 0;
};

}  // namespace engine::platform
