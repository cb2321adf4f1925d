#include "engine/script/Script.h"

#include "script/ScriptInput.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/EscapeControlBytes.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Physics.h"
#include "engine/render/Renderers.h"
#include "engine/core/Runtime.h"
#include "engine/store/SafeFile.h"
#include "engine/core/Scene.h"
#include "engine/input/TextInput.h"
#include "engine/core/Time.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

// How long `wait scene` waits for its scene before the script says it never came.
constexpr float kSceneWaitSeconds = 120.0f;

// Script points are from the top-left corner; the input snapshot's are from the bottom-left.
glm::vec2 ToScreen(glm::vec2 scriptPoint) {
  return {scriptPoint.x, static_cast<float>(Screen::height()) - scriptPoint.y};
}

// Into the input snapshot, unless the platform hands the script's input out (script/ScriptInput.h).
void Deliver(const InputEvent& e) {
  if (!internal::HandOutScriptInput(e)) Input::Queue(e);
}

void QueuePointer(InputEvent::Type type, glm::vec2 screen) {
  InputEvent e;
  e.type = type;
  e.position = screen;
  e.button = 0;
  Deliver(e);
}

void QueueTouch(InputEvent::Type type, int finger, glm::vec2 screen) {
  InputEvent e;
  e.type = type;
  e.position = screen;
  e.fingerId = finger;
  Deliver(e);
}

void QueueKey(InputEvent::Type type, Key key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  Deliver(e);
}

}  // namespace

void InputScript::ReportError(int line, const std::string& why) {
  ++errorCount_;
  Log::Error("Script: line " + std::to_string(line) + ": " + why);
}

bool InputScript::finished() const { return next_ >= steps_.size() && !dragging_; }

void InputScript::Advance() {
  // Input handed out to the platform comes back as the platform's own events first.
  if (internal::HandedOutInputPending()) return;
  AdvanceSteps();
  internal::SendHandedOutInput();
}

void InputScript::AdvanceSteps() {
  float dt = Time::unscaledDeltaTime();
  if (dragging_) {
    const ScriptStep& s = steps_[next_];
    if (pendingTapRelease_ > 0) {
      QueuePointer(InputEvent::Type::PointerUp, ToScreen(s.b));
      pendingTapRelease_ = 0;
      dragging_ = false;
      ++next_;
      return;
    }
    dragElapsed_ += dt;
    float f = s.seconds > 0.0f ? std::min(1.0f, dragElapsed_ / s.seconds) : 1.0f;
    pointer_ = s.a + (s.b - s.a) * f;
    QueuePointer(InputEvent::Type::PointerMove, ToScreen(pointer_));
    if (f >= 1.0f) pendingTapRelease_ = 1;
    return;
  }
  if (sceneWaitLeft_ >= 0.0f) {
    const ScriptStep& s = steps_[next_];
    if (SceneManager::GetActiveScene().name() != s.text) {
      sceneWaitLeft_ -= dt;
      if (sceneWaitLeft_ >= 0.0f) return;
      ReportError(s.line, "the scene '" + EscapeControlBytes(s.text) + "' never came");
    }
    sceneWaitLeft_ = -1.0f;
    ++next_;
  } else if (framesLeft_ > 0) {
    if (--framesLeft_ > 0) return;
    ++next_;
  } else if (waitLeft_ > 0.0f) {
    waitLeft_ -= dt;
    if (waitLeft_ > 1e-5f) return;
    waitLeft_ = 0.0f;
    ++next_;
  }
  while (next_ < steps_.size()) {
    const ScriptStep& s = steps_[next_];
    switch (s.kind) {
      case ScriptStep::Kind::Press:
        pointer_ = s.a;
        QueuePointer(InputEvent::Type::PointerDown, ToScreen(s.a));
        break;
      case ScriptStep::Kind::Move:
        pointer_ = s.a;
        QueuePointer(InputEvent::Type::PointerMove, ToScreen(s.a));
        break;
      case ScriptStep::Kind::Release:
        if (s.atPoint) pointer_ = s.a;
        QueuePointer(InputEvent::Type::PointerUp, ToScreen(pointer_));
        break;
      case ScriptStep::Kind::TouchDown: QueueTouch(InputEvent::Type::TouchDown, s.finger, ToScreen(s.a)); break;
      case ScriptStep::Kind::TouchMove: QueueTouch(InputEvent::Type::TouchMove, s.finger, ToScreen(s.a)); break;
      case ScriptStep::Kind::TouchUp: QueueTouch(InputEvent::Type::TouchUp, s.finger, ToScreen(s.a)); break;
      case ScriptStep::Kind::Drag:
        pointer_ = s.a;
        QueuePointer(InputEvent::Type::PointerMove, ToScreen(s.a));
        QueuePointer(InputEvent::Type::PointerDown, ToScreen(s.a));
        dragging_ = true;
        dragElapsed_ = 0.0f;
        pendingTapRelease_ = 0;
        return;  // the drag runs over the next frames
      case ScriptStep::Kind::Tap: {
        GameObject* target = GameObject::Find(s.text, false);
        std::optional<glm::vec2> at;
        if (target) {
          if (auto* rt = target->GetComponent<RectTransform>()) {
            glm::vec4 r = rt->ScreenRect();
            at = glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
          } else if (Camera* camera = Camera::main()) {
            glm::vec3 sp = camera->WorldToScreenPoint(target->transform().position());
            if (sp.z > 0.0f) at = glm::vec2(sp);
          }
        }
        if (!at) {
          ReportError(s.line, "no object named '" + EscapeControlBytes(s.text) + "' to tap");
          break;
        }
        pointer_ = {at->x, static_cast<float>(Screen::height()) - at->y};
        QueuePointer(InputEvent::Type::PointerMove, *at);
        QueuePointer(InputEvent::Type::PointerDown, *at);
        QueuePointer(InputEvent::Type::PointerUp, *at);
        break;
      }
      case ScriptStep::Kind::KeyDown: QueueKey(InputEvent::Type::KeyDown, KeyFromName(s.text)); break;
      case ScriptStep::Kind::KeyUp: QueueKey(InputEvent::Type::KeyUp, KeyFromName(s.text)); break;
      case ScriptStep::Kind::KeyPress:
        QueueKey(InputEvent::Type::KeyDown, KeyFromName(s.text));
        QueueKey(InputEvent::Type::KeyUp, KeyFromName(s.text));
        break;
      case ScriptStep::Kind::Type:
        if (!TextInput::QueueText(s.text))
          Log::Warning("Script: line " + std::to_string(s.line) + ": no text field has focus to type into");
        break;
      case ScriptStep::Kind::WaitSeconds:
        if (s.seconds <= 0.0f) break;
        waitLeft_ = s.seconds;
        return;
      case ScriptStep::Kind::WaitFrames:
        if (s.frames <= 0) break;
        framesLeft_ = s.frames;
        return;
      case ScriptStep::Kind::WaitScene:
        if (SceneManager::GetActiveScene().name() == s.text) break;
        sceneWaitLeft_ = kSceneWaitSeconds;
        return;
      case ScriptStep::Kind::Load: SceneManager::LoadScene(s.text); break;
      case ScriptStep::Kind::Screenshot:
        // The frame as it is at this step: the steps after it wait for the next frame, so
        // what they do is not in the picture.
        Runtime::Get().RequestScreenshot(s.text);
        ++next_;
        return;
      case ScriptStep::Kind::Mark: Log::Message(std::string(kMarkLogPrefix) + EscapeControlBytes(s.text)); break;
      case ScriptStep::Kind::Quit: quitAsked_ = true; break;
      case ScriptStep::Kind::Wheel: {
        InputEvent e;
        e.type = InputEvent::Type::Wheel;
        e.position = ToScreen(pointer_);
        e.wheel = s.seconds;
        Input::Queue(e);
        break;
      }
    }
    ++next_;
  }
}

void RunScript(std::shared_ptr<InputScript> script, bool quitAtEnd) {
  // Steps until the script ends; the app quits at a frame's start, when a quit step has been
  // taken or (with quitAtEnd) the script has ended. A script with no steps at all ends too, at
  // its first frame.
  auto advance = [script] {
    if (!script->finished()) script->Advance();
  };
  auto quit = [script, quitAtEnd, taken = false]() mutable {
    if (taken || !(script->quitAsked() || (quitAtEnd && script->finished()))) return;
    taken = true;
    Application::Quit();
  };
  if (!internal::HandsOutScriptInput()) {
    Runtime::Get().AddFrameStartHook([advance, quit]() mutable {
      advance();
      quit();
    });
    return;
  }
  // Input handed out reaches the game when the next frame reads the platform's events, a frame
  // after input queued at a frame's start would. So the steps are taken when the frame before is
  // done: each step aims at the state the frame that reads it starts from, as it does when
  // queued (a button still sliding in is where the step saw it), and a quit comes at the start
  // of that frame, which still reads the input before it. The first steps are taken at the
  // first frame's start, with nothing done before them.
  Runtime::Get().AddFrameStartHook([advance, quit, first = true]() mutable {
    if (std::exchange(first, false)) advance();
    quit();
  });
  Runtime::Get().AddFrameDoneHook(advance);
}

}  // namespace engine
