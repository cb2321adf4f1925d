#pragma once
// Facts about the display the game is shown on, for error reports, from the platform. Where
// it knows none (headless) they fall back to the screen size, a density of 0 and not full
// screen.

namespace engine {

class DisplayInfo {
 public:
  // The display's current mode in pixels.
  static int currentResolutionWidth();
  static int currentResolutionHeight();
  // Dots per inch; 0 when unknown.
  static float dpi();
  static bool fullScreen();
};

}  // namespace engine
