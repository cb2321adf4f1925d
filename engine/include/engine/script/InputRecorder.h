#pragma once
// Writes a run's input as an input script that replays it: every pointer, finger, key, wheel
// and typed-text event the frames receive (from the window, or from a script standing in for
// it), in the order they came, with `wait N frames` between frames. Replayed with the run's
// frame step (--fixed-dt), the window size and the data folder it started from, the game sees
// the same events in the same frames. The file is written as the run goes, so a run that
// ends badly keeps what it recorded.

#include <string>

namespace engine {

class InputRecorder {
 public:
  // Starts recording into `path` (replaced), beginning with `header` (comment lines, each
  // starting with '#'). Call before the first frame. False, with the reason in *error, when
  // the file cannot be written.
  static bool Start(const std::string& path, const std::string& header, std::string* error);
  // Ends the recording at the current frame: a last wait up to it, a comment with the frames'
  // count and their average step, and the file closed. Nothing when not recording.
  static void Stop();
  static bool recording();
  // The script text of one typed text: `type TEXT`, or `type "TEXT"` quoted where blanks,
  // '#', quotes, backslashes or control bytes would not survive as written.
  static std::string TypeStep(const std::string& text);
};

}  // namespace engine
