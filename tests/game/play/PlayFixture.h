#pragma once
// A small play scene on the null backend: four switched-off slime bodies (a tiny blob each,
// with a deformer and a decoration + body material pair), the sphere camera, the light, the
// touch input, the play timer with the coin earning and its sound on one object, the host
// bridge in test mode, and a SlimeMaking with named picture lists. The slime file lives in a
// fresh temporary data folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/audio/Audio.h"
#include "engine/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/NativeShare.h"
#include "engine/platform/Platform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/render/Renderers.h"
#include "engine/motion/Ripple.h"
#include "engine/ui/Ui.h"
#include "game/body/BlobMesh.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "game/host/Constant.h"
#include "game/host/Data.h"
#include "game/play/GamePlayTimmer.h"
#include "game/play/GenerateCoins.h"
#include "game/play/SlimeMaking.h"
#include "support/TempFolder.h"
#include "support/QueueInput.h"

class PlayTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folder = temp_.path();
    Fresh();
  }
  void TearDown() override {
    engine::NativeShare::Reset();
    engine::PlayerPrefs::DeleteAll();
    EngineTest::TearDown();
  }

  // Back to a just-built scene: used between the rows of a table test too.
  void Fresh() {
    engine::Runtime::Get().ResetForTests();
    engine::InstallDesktopPlatform();  // the share chooser and its picture in the pictures folder
    engine::Runtime::Get().SetFixedStep(0.02f);
    log.clear();
    engine::PlayerPrefs::DeleteAll();
    engine::NativeShare::Reset();
    engine::Application::SetPersistentDataPath(folder);
    engine::Application::SetPicturesPath(folder + "/Pictures");
    Data::isTimeOut = false;
    std::error_code ec;
    std::filesystem::remove(folder + "/CharacterData.txt", ec);
    Build();
  }

  void Build() {
    bridge = scene().CreateObject("HostBridge")->AddComponent<Constant>();  // test mode: videos pay at once

    sphereCamera = scene().CreateObject("Sphere Camera");
    sphereCamera->AddComponent<engine::Camera>();
    sphereCamera->SetActive(false);
    light = scene().CreateObject("Directional Light")->AddComponent<engine::Light>();
    light->intensity = 1.0f;

    auto mesh = body::MakeBlobMesh({1, 1.0f, 0.8f, 0.62f, 1.0f});
    bodies.clear();
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* object = scene().CreateObject("Body " + std::to_string(i));
      object->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
      auto decoration = std::make_shared<engine::Material>();
      decoration->name = "Decoration " + std::to_string(i);
      decoration->color = {0.2f, 0.4f, 0.6f, 0.5f};
      auto surface = std::make_shared<engine::Material>();
      surface->name = "Body " + std::to_string(i);
      object->AddComponent<engine::MeshRenderer>()->sharedMaterials = {decoration, surface};
      object->AddComponent<MeshDeformer>();
      object->SetActive(false);
      bodies.push_back(object);
    }

    input = scene().CreateObject("Slime Input")->AddComponent<MeshDeformerInput>();

    timerObject = scene().CreateObject("GamePlayTimmer");
    timer = timerObject->AddComponent<GamePlayTimmer>();
    timer->timeMaxInSeconds = 5;
    coins = timerObject->AddComponent<GenerateCoins>();
    coins->totalTime = 2.0f;
    coins->speed = 5.0f;
    sound = timerObject->AddComponent<engine::AudioSource>();
    sound->clip = std::make_shared<engine::AudioClip>();
    sound->clip->samples.assign(44100, 0);
    sound->loop = true;
    coins->audio = sound;

    making = scene().CreateObject("SlimeMaking")->AddComponent<SlimeMaking>();
    making->meshDeformerInput = input;
    making->directionLight = light;
    for (int i = 0; i < 8; ++i) making->UserCreatedSlimeTextures.push_back(Picture("user " + std::to_string(i)));
    for (int i = 0; i < 24; ++i) making->PreDefineSlimeTextures.push_back(Picture("ready " + std::to_string(i)));
    for (int i = 1; i <= 6; ++i) making->DecorationItems.push_back(Picture("decoration " + std::to_string(i)));
    for (auto* b : bodies) making->slimeObjects.emplace_back(b);
    making->sphereCamera = sphereCamera;
    making->selectedSlime = std::make_shared<UserSlimeData>();
  }

  static std::shared_ptr<engine::Texture2D> Picture(const std::string& name) {
    return std::make_shared<engine::Texture2D>(2, 2, name);
  }
  static std::string NameOf(const std::shared_ptr<engine::Texture2D>& t) { return t ? t->name : "(none)"; }

  int ActiveBody() const {
    int found = -1;
    for (int i = 0; i < static_cast<int>(bodies.size()); ++i)
      if (bodies[i]->activeSelf()) found = found == -1 ? i : -2;
    return found;
  }
  engine::Material& Layer(int bodyIndex, int element) {
    return *bodies[bodyIndex]->GetComponent<engine::MeshRenderer>()->materials()[element];
  }
  MeshDeformer& DeformerOf(int bodyIndex) { return *bodies[bodyIndex]->GetComponent<MeshDeformer>(); }

  void WriteSlimeFile(const std::string& text) { std::ofstream(folder + "/CharacterData.txt") << text; }

  bool Logged(engine::LogLevel level, const std::string& text) const {
    return std::any_of(log.begin(), log.end(), [&](const engine::LogEntry& e) { return e.level == level && e.text == text; });
  }
  bool LoggedStart(engine::LogLevel level, const std::string& prefix) const {
    return std::any_of(log.begin(), log.end(),
                       [&](const engine::LogEntry& e) { return e.level == level && e.text.rfind(prefix, 0) == 0; });
  }
  int Coins() const { return engine::PlayerPrefs::GetInt("coins", 0); }

  // Pointer events, seen in the next frame (screen pixels, origin bottom-left).
  static void Press(glm::vec2 at) { Queue(engine::InputEvent::Type::PointerDown, at); }
  static void Move(glm::vec2 to) { Queue(engine::InputEvent::Type::PointerMove, to); }
  static void Release(glm::vec2 at) { Queue(engine::InputEvent::Type::PointerUp, at); }
  static void Queue(engine::InputEvent::Type type, glm::vec2 at) {
    support::QueuePointer(type, at);
  }

  // Open to the case tables of the tests.
 public:
  // Removed with everything in it when the test ends, also when it fails.
  TempFolder temp_{"gloopery-play-"};
  std::string folder;
  Constant* bridge = nullptr;
  engine::GameObject* sphereCamera = nullptr;
  engine::Light* light = nullptr;
  std::vector<engine::GameObject*> bodies;
  MeshDeformerInput* input = nullptr;
  engine::GameObject* timerObject = nullptr;
  GamePlayTimmer* timer = nullptr;
  GenerateCoins* coins = nullptr;
  engine::AudioSource* sound = nullptr;
  SlimeMaking* making = nullptr;
};
