#pragma once
// A small workshop on the null backend: the host bridge in test mode, the reporter with its
// click sound, a camera looking down the z axis at the slime (a tiny blob with a sphere
// collider, a deformer, the drag sound and a decoration + body material pair), the touch
// input placed before the wizard (as the real scene places it), the six panels, the timer's
// bar and the leave question. The slime file lives in a fresh temporary data folder.
//
// The step is 1/16 s and the timer speed 4, so each moving frame adds exactly 0.25: a phase
// is 37 filling frames and the 38th moving frame moves on.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/audio/Audio.h"
#include "engine/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Physics.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Ui.h"
#include "game/body/BlobMesh.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "game/body/MouseDrag.h"
#include "game/creation/MakeSlimes.h"
#include "game/diagnostics/StaticScript.h"
#include "game/host/Constant.h"
#include "support/TempFolder.h"
#include "support/QueueInput.h"

class WorkshopTest : public EngineTest {
 protected:
  static constexpr float kStep = 0.0625f;
  static constexpr int kFillingFrames = 37;
  static constexpr int kPhaseFrames = kFillingFrames + 1;

  void SetUp() override {
    EngineTest::SetUp();
    folder = temp_.path();
    engine::Runtime::Get().SetFixedStep(kStep);
    engine::Application::SetPersistentDataPath(folder);
    MakeSlimes::mouseMoving = true;  // left over from an earlier scene: the start clears it
    MeshDeformer::mouseDown = false;
    Build();
  }
  void TearDown() override {
    MakeSlimes::mouseMoving = false;
    MeshDeformer::mouseDown = false;
    engine::PlayerPrefs::DeleteAll();
    EngineTest::TearDown();
  }

  static std::shared_ptr<engine::AudioClip> Clip() {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->samples.assign(44100, 0);
    return clip;
  }
  static std::shared_ptr<engine::Texture2D> Picture(const std::string& name) {
    return std::make_shared<engine::Texture2D>(2, 2, name);
  }
  engine::GameObject* Panel(const char* name, bool shown) {
    engine::GameObject* panel = scene().CreateObject(name);
    panel->SetActive(shown);
    return panel;
  }

  void Build() {
    scene().CreateObject("HostBridge")->AddComponent<Constant>();
    engine::GameObject* reporter = scene().CreateObject("StaticScript");
    click = reporter->AddComponent<engine::AudioSource>();
    click->clip = Clip();
    reporter->AddComponent<StaticScript>()->adSrc = click;

    engine::GameObject* cameraObject = scene().CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().localPosition = {0.0f, 0.0f, -8.0f};
    camera = cameraObject->AddComponent<engine::Camera>();

    body = scene().CreateObject("Slime");
    body->AddComponent<engine::MeshFilter>()->sharedMesh = body::MakeBlobMesh({1, 1.0f, 0.8f, 0.62f, 1.0f});
    auto decoration = std::make_shared<engine::Material>();
    decoration->name = "Decoration";
    decoration->color = {0.2f, 0.4f, 0.6f, 0.5f};
    auto surface = std::make_shared<engine::Material>();
    surface->name = "Body";
    body->AddComponent<engine::MeshRenderer>()->sharedMaterials = {decoration, surface};
    body->AddComponent<engine::SphereCollider>()->radius = 1.0f;
    body->AddComponent<MeshDeformer>();
    dragSound = body->AddComponent<engine::AudioSource>();
    dragSound->clip = Clip();
    body->AddComponent<MouseDrag>()->audio = dragSound;
    body->SetActive(false);

    input = scene().CreateObject("Slime Input")->AddComponent<MeshDeformerInput>();

    timerPanel = Panel("Timer Panel", false);
    slimePanel = Panel("Slime Panel", true);
    colorPanel = Panel("Color Panel", false);
    decorationPanel = Panel("Decoration Panel", false);
    namePanel = Panel("Name Panel", false);
    playPanel = Panel("Play Panel", false);
    closePanel = Panel("Close Panel", false);
    bar = timerPanel->CreateChild("Time Bar")->AddComponent<engine::Scrollbar>();
    bar->size = 0.0f;

    wizard = scene().CreateObject("MakeSlimes")->AddComponent<MakeSlimes>();
    wizard->timerPanel = timerPanel;
    wizard->slimePanel = slimePanel;
    wizard->colorPanel = colorPanel;
    wizard->decorationPanel = decorationPanel;
    wizard->namePanel = namePanel;
    wizard->playWithSlimePanel = playPanel;
    wizard->slimeObject = body;
    for (int i = 0; i < 8; ++i) wizard->slimeTextures.push_back(Picture("base " + std::to_string(i)));
    for (int m = 0; m < 4; ++m) {
      auto material = std::make_shared<engine::Material>();
      material->name = "material " + std::to_string(m);
      wizard->slimeMaterials.push_back(material);
    }
    for (int k = 1; k <= 6; ++k) wizard->decorationTextures.push_back(Picture("decoration " + std::to_string(k)));
    wizard->meshDeformerInput = input;
    wizard->timeScrollBar = bar;
    wizard->ClosePanel = closePanel;
    wizard->timerSpeed = 4.0f;
    wizard->SeedNameDraw(7);
    Frames(1);  // the scene starts
  }

  engine::Material& Layer(int element) { return *body->GetComponent<engine::MeshRenderer>()->materials()[element]; }

  // The pointer on the slime: a press, frames that move it a few pixels or rest, a release.
  glm::vec2 SlimePixel() const { return glm::vec2(camera->WorldToScreenPoint(body->transform().position())); }
  void Pointer(engine::InputEvent::Type type, glm::vec2 at) {
    support::QueuePointer(type, at);
  }
  void Press() {
    pointer = SlimePixel();
    Pointer(engine::InputEvent::Type::PointerDown, pointer);
    Frames(1);
  }
  void MovingFrames(int n) {
    for (int i = 0; i < n; ++i) {
      pointer += glm::vec2(i % 2 == 0 ? 3.0f : -3.0f, 1.0f);
      Pointer(engine::InputEvent::Type::PointerMove, pointer);
      Frames(1);
    }
  }
  void Release() {
    Pointer(engine::InputEvent::Type::PointerUp, pointer);
    Frames(1);
  }
  // A whole drag: press, n moving frames, release.
  void Drag(int movingFrames) {
    Press();
    MovingFrames(movingFrames);
    Release();
  }

  std::vector<std::string> StateCodes() const {
    std::vector<std::string> codes;
    for (const auto& e : log)
      if (e.text.rfind("changeState", 0) == 0) codes.push_back(e.text.substr(11));
    return codes;
  }
  int Count(const std::string& text) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const engine::LogEntry& e) { return e.text == text; }));
  }
  std::string SlimeFile() const {
    std::ifstream in(folder + "/CharacterData.txt");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

 public:
  // Removed with everything in it when the test ends, also when it fails.
  TempFolder temp_{"gloopery-workshop-"};
  std::string folder;
  engine::AudioSource* click = nullptr;
  engine::Camera* camera = nullptr;
  engine::GameObject* body = nullptr;
  engine::AudioSource* dragSound = nullptr;
  MeshDeformerInput* input = nullptr;
  engine::GameObject* timerPanel = nullptr;
  engine::GameObject* slimePanel = nullptr;
  engine::GameObject* colorPanel = nullptr;
  engine::GameObject* decorationPanel = nullptr;
  engine::GameObject* namePanel = nullptr;
  engine::GameObject* playPanel = nullptr;
  engine::GameObject* closePanel = nullptr;
  engine::Scrollbar* bar = nullptr;
  MakeSlimes* wizard = nullptr;
  glm::vec2 pointer{0.0f};
};
