#include "engine/script/InputRecorder.h"

#include <cstdint>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "input/InputInternal.h"

namespace engine {
namespace {

struct RecorderState {
  std::ofstream file;
  bool on = false;
  bool written = false;  // lines since the last flush
  // The frame the last written line belongs to; before the first line, the run's first frame.
  std::int64_t lineFrame = 0;
  std::int64_t firstFrame = 0;
  double seconds = 0.0;  // frame time of the frames so far
  int frameStartHook = 0;
  int endOfFrameHook = 0;
};

RecorderState& R() {
  static RecorderState state;
  return state;
}

// Floats as the shortest text that reads back as the same float, so a replay's points are
// the recorded ones exactly.
std::string Point(glm::vec2 screen) {
  // The snapshot counts from the bottom-left corner, scripts from the top-left.
  return fmt::format("{} {}", screen.x, static_cast<float>(Screen::height()) - screen.y);
}

void WriteLine(const std::string& line) {
  RecorderState& r = R();
  if (!r.on) return;
  const std::int64_t frame = Time::frameCount();
  if (frame > r.lineFrame) {
    r.file << "wait " << (frame - r.lineFrame) << " frames\n";
    r.lineFrame = frame;
  }
  r.file << line << '\n';
  r.written = true;
}

void OnEvent(const InputEvent& e) {
  using Type = InputEvent::Type;
  switch (e.type) {
    case Type::PointerMove: WriteLine("move " + Point(e.position)); break;
    // The other mouse buttons have no step and the game reads none of them.
    case Type::PointerDown:
      if (e.button == 0) WriteLine("press " + Point(e.position));
      break;
    case Type::PointerUp:
      if (e.button == 0) WriteLine("release " + Point(e.position));
      break;
    case Type::TouchDown: WriteLine(fmt::format("touch down {} {}", e.fingerId, Point(e.position))); break;
    case Type::TouchMove: WriteLine(fmt::format("touch move {} {}", e.fingerId, Point(e.position))); break;
    case Type::TouchUp: WriteLine(fmt::format("touch up {} {}", e.fingerId, Point(e.position))); break;
    case Type::KeyDown:
      if (e.key != Key::None) WriteLine(fmt::format("key down {}", KeyName(e.key)));
      break;
    case Type::KeyUp:
      if (e.key != Key::None) WriteLine(fmt::format("key up {}", KeyName(e.key)));
      break;
    case Type::Wheel:
      if (e.wheel != 0.0f) WriteLine(fmt::format("wheel {}", e.wheel));
      break;
  }
}

}  // namespace

std::string InputRecorder::TypeStep(const std::string& text) {
  bool plain = !text.empty() && text.front() != '"' && text.find_first_of("#\\") == std::string::npos &&
               !std::isspace(static_cast<unsigned char>(text.front())) &&
               !std::isspace(static_cast<unsigned char>(text.back()));
  for (unsigned char c : text) plain = plain && c >= 0x20 && c != 0x7F;
  if (plain) return "type " + text;
  std::string quoted = "type \"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      quoted += fmt::format("\\x{:02X}", c);
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "\"";
}

bool InputRecorder::Start(const std::string& path, const std::string& header, std::string* error) {
  Stop();
  RecorderState& r = R();
  r.file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!r.file) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  r.file << header;
  if (!header.empty() && header.back() != '\n') r.file << '\n';
  r.file.flush();
  r.on = true;
  r.written = false;
  // A script's first step runs in the run's first frame, the next one.
  r.firstFrame = r.lineFrame = Time::frameCount() + 1;
  r.seconds = 0.0;
  internal::SetInputObserver(OnEvent, [](std::string_view text) { WriteLine(TypeStep(std::string(text))); });
  r.frameStartHook = Runtime::Get().AddFrameStartHook([] { R().seconds += Time::unscaledDeltaTime(); });
  r.endOfFrameHook = Runtime::Get().AddEndOfFrameHook([] {
    RecorderState& state = R();
    if (!state.written) return;
    state.file.flush();
    state.written = false;
  });
  return true;
}

void InputRecorder::Stop() {
  RecorderState& r = R();
  if (!r.on) return;
  internal::SetInputObserver(nullptr, nullptr);
  Runtime::Get().RemoveHook(r.frameStartHook);
  Runtime::Get().RemoveHook(r.endOfFrameHook);
  // The replay ends where the run did: its last step waits up to the run's last frame.
  const std::int64_t last = Time::frameCount();
  if (last > r.lineFrame) r.file << "wait " << (last - r.lineFrame) << " frames\n";
  const std::int64_t frames = last - r.firstFrame + 1;
  if (frames > 0)
    r.file << fmt::format("# {} frames in {:.3f} s: {:.7f} s a frame on average (replay with --fixed-dt {:.7f})\n",
                          frames, r.seconds, r.seconds / static_cast<double>(frames),
                          r.seconds / static_cast<double>(frames));
  r.file.close();
  r.on = false;
}

bool InputRecorder::recording() { return R().on; }

}  // namespace engine
