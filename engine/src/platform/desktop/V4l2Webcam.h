#pragma once
// The desktop's webcam through Video4Linux2: find the first video-capture device and grab
// one frame from it.

#include <optional>
#include <string>

#include "engine/render/Texture.h"

namespace engine::internal {

struct Webcam {
  std::string device;  // "/dev/video0"
  std::string name;    // the driver's card name
  bool mayOpen = true; // false when the device is there but the player may not open it
};

// The first /dev/videoN that captures video; none when the machine has no webcam.
std::optional<Webcam> FindWebcam();
// One frame (YUYV, the format every UVC webcam offers) as RGBA; false with the reason.
// Blocks for at most a few seconds: call it off the main thread.
bool CaptureWebcamFrame(const std::string& device, Texture2D& out, std::string& error);

}  // namespace engine::internal
