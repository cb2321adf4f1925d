#pragma once
// The host fixture plus what the menus need: a 540 x 960 screen, fingers and the mouse,
// cameras, and a component that records the operations it is asked to run.

#include "../host/HostFixture.h"

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Physics.h"
#include "engine/render/Renderers.h"
#include "support/QueueInput.h"

// Records every operation run on it, by name.
class OperationRecorder : public engine::Component {
 public:
  std::vector<std::string> calls;
  void Record(const std::string& name) { calls.push_back(name); }
  const engine::OperationTable& Operations() const override {
    static const engine::OperationTable table{
        {"Hello", &OperationRecorder::Hello},
        {"Paused_Fun", &OperationRecorder::Paused},
    };
    return table;
  }
  void Hello() { Record("Hello"); }
  void Paused() { Record("Paused_Fun"); }
};

class ShellTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    engine::Screen::SetSize(540, 960);
  }

  static void Finger(engine::InputEvent::Type type, int id, glm::vec2 at) {
    support::QueueFinger(type, id, at);
  }
  static void Mouse(engine::InputEvent::Type type, glm::vec2 at) {
    support::QueuePointer(type, at);
  }
  // A press (the mouse, which is also touch 0) that the next frame sees begin.
  void Press(glm::vec2 at) {
    Mouse(engine::InputEvent::Type::PointerMove, at);
    Mouse(engine::InputEvent::Type::PointerDown, at);
  }
  void Release(glm::vec2 at) { Mouse(engine::InputEvent::Type::PointerUp, at); }
  void Tap(glm::vec2 at) {
    Press(at);
    Frames(1);
    Release(at);
    Frames(1);
  }

  // A main camera at `position` looking along +z.
  engine::Camera* MakeCamera(bool orthographic, glm::vec3 position = {0.0f, 0.0f, -10.0f}) {
    engine::GameObject* object = scene().CreateObject("Main Camera");
    object->tag = "MainCamera";
    object->transform().localPosition = position;
    auto* camera = object->AddComponent<engine::Camera>();
    camera->orthographic = orthographic;
    return camera;
  }
  // Where a world point shows on the 540 x 960 screen (pixels, origin bottom-left).
  static glm::vec2 OnScreen(const engine::Camera& camera, glm::vec3 world) {
    return glm::vec2(camera.WorldToScreenPoint(world));
  }
};
