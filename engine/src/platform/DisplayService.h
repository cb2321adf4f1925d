#pragma once
// Facts about the display the game is shown on, for error reports.

namespace engine::platform {

class DisplayService {
 public:
  virtual ~DisplayService() = default;
  // The display's current mode in pixels.
  virtual int width() = 0;
  virtual int height() = 0;
  // Dots per inch; 0 when unknown.
  virtual float dpi() = 0;
  virtual bool fullScreen() = 0;
};

}  // namespace engine::platform
