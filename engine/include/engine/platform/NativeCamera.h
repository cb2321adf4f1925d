#pragma once
// Taking a photo. Where the picture comes from, in this order:
//   the stand-in camera: a picture file named by the setting "camera.picture" (the command
//     line's --camera-picture); taking a photo hands back that file, so tests and scripted
//     runs reach the whole road of a photo, on every platform;
//   the platform's camera: on the desktop the first V4L2 video-capture device (/dev/video0...)
//     unless "camera.webcam" is false, a photo being one frame written as a PNG into the data
//     folder's "Camera" folder;
//   none: a request answers "nothing was taken".
// The camera is busy from a request until its callback has run: one photo at a time.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

enum class CameraPermission { Denied, Granted, ShouldAsk };
const char* ToString(CameraPermission permission);

enum class CameraSource { None, StandIn, Webcam };

class NativeCamera {
 public:
  // Runs on the main thread with the new picture's path; empty when nothing was taken.
  using PictureCallback = std::function<void(const std::string& path)>;

  static CameraSource source();
  // The stand-in's file or the webcam's device and name; empty when there is none.
  static std::string sourceDescription();
  static bool IsCameraBusy();

  // Takes a photo whose larger side will be loaded at most `maxSize` (<= 0: any). Answers
  // the permission state at once; the callback runs in a later frame. The desktop never
  // asks: a webcam whose device the player may not open is Denied, anything else Granted.
  // While busy the request is dropped: no callback, and Granted, the permission it has.
  static CameraPermission TakePicture(PictureCallback callback, int maxSize = -1);

  // The picture file as a texture whose larger side is at most `maxSize`; nullptr when it
  // cannot be read, with the reason in `why`. A photo just taken was already decoded in
  // the background, so this costs the frame nothing then.
  static std::shared_ptr<Texture2D> LoadImageAtPath(const std::string& path, int maxSize,
                                                    std::string* why = nullptr);

  // Tests: wait until the camera's background work is done (its callback is then posted
  // for the next frame), and forget everything.
  static void WaitForBackgroundWork();
  static void Reset();
};

}  // namespace engine
