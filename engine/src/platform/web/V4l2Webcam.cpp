// A browser has no Video4Linux2 devices: the camera is the browser's own (see the web camera).
#include "platform/V4l2Webcam.h"

namespace engine::internal {

std::optional<Webcam> FindWebcam() { return std::nullopt; }

bool CaptureWebcamFrame(const std::string&, Texture2D&, std::string& error) {
  error = "no webcam device in a web browser";
  return false;
}

}  // namespace engine::internal
