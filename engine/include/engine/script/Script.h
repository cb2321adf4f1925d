#pragma once
// Scripted input: a plain-text list of steps, one per line, run from the start of each
// frame. Screen points are pixels from the top-left corner of the window (as in a
// screenshot). '#' starts a comment.
//
//   press X Y            primary pointer down at (X, Y)
//   move X Y             pointer moves to (X, Y)
//   release [X Y]        primary pointer up where it is (or at (X, Y))
//   drag X1 Y1 X2 Y2 S   press at the first point, move to the second over S seconds, release
//   tap NAME             press and release on the named object (interface element or collider)
//   key down NAME | key up NAME | key NAME (down, then up the next frame)
//   type TEXT            types TEXT (UTF-8, as written) into the text field that has focus
//   type "TEXT"          the same, quoted: keeps its spaces and '#'; \" \\ and \xHH inside
//   touch down|move|up ID X Y   a further finger ID (the first finger is the pointer)
//   wait S               wait S seconds of real frame time
//   wait N frames        wait N frames
//   wait scene NAME      wait until NAME is the active scene (an error after 120 s of frame time)
//   load SCENE           load a scene by name
//   screenshot FILE      write the frame as it is at this step as PNG (needs a renderer); the
//                        steps after it run in the next frame
//   mark TEXT            log "Script: mark TEXT"
//   quit                 stop the run

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct ScriptStep {
  enum class Kind { Press, Move, Release, Drag, Tap, KeyDown, KeyUp, KeyPress, WaitSeconds, WaitFrames, WaitScene, Load,
                    Screenshot, Mark, Quit, Type, Wheel, TouchDown, TouchMove, TouchUp };
  Kind kind = Kind::Mark;
  int line = 0;
  glm::vec2 a{0.0f};
  glm::vec2 b{0.0f};
  float seconds = 0.0f;
  int frames = 0;
  int finger = 0;        // touch steps
  bool atPoint = false;  // a release at `a`
  std::string text;
};

class InputScript {
 public:
  // How the log line of a `mark` step starts; the mark's text follows.
  static constexpr std::string_view kMarkLogPrefix = "Script: mark ";
  // A script file larger than this is refused (scripts are a few kilobytes).
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  // Parses a script; on error returns none and sets `error` to "<origin>:<line>: <why>",
  // control bytes escaped.
  static std::optional<InputScript> Parse(std::string_view text, std::string_view origin, std::string* error);
  // Reads a plain file of at most kMaxFileBytes (a pipe or a device is refused, never waited
  // on) and parses it.
  static std::optional<InputScript> LoadFile(const std::string& path, std::string* error);

  const std::vector<ScriptStep>& steps() const { return steps_; }
  bool finished() const;
  // Error lines the steps have logged so far (a tap on nothing, a scene that never came).
  int errorCount() const { return errorCount_; }
  // Runs steps until one waits; called once at the start of each frame.
  void Advance();
  // True once a `quit` step has run (RunScript quits at the next frame's start).
  bool quitAsked() const { return quitAsked_; }

 private:
  void AdvanceSteps();

  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  float waitLeft_ = 0.0f;
  int framesLeft_ = 0;
  // Frame time left for the scene a `wait scene` step waits for (below 0: not waiting).
  float sceneWaitLeft_ = -1.0f;
  // A drag in progress.
  bool dragging_ = false;
  float dragElapsed_ = 0.0f;
  glm::vec2 pointer_{0.0f};
  int pendingTapRelease_ = 0;
  int errorCount_ = 0;
  bool quitAsked_ = false;

  void ReportError(int line, const std::string& why);
};

// Runs a script on the runtime through its frame hooks. The app quits at a frame's start after
// a `quit` step, or when the script ends if quitAtEnd.
void RunScript(std::shared_ptr<InputScript> script, bool quitAtEnd);

}  // namespace engine
