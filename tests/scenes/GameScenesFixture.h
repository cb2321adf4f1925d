#pragma once
// The game's own scenes on the null backend: its build list and generated art registered, the
// player's data in a temporary folder removed when the test ends (also when it fails).

#include <string>

#include "engine/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "scenes/BuildList.h"
#include "scenes/art/GeneratedArt.h"
#include "support/TempFolder.h"

class GameScenesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Application::SetPersistentDataPath(dataFolder());
    RegisterGeneratedArt();
    engine::SceneManager::ClearBuildList();
    scenes::RegisterBuildList();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::SceneManager::ClearBuildList();
  }
  const std::string& dataFolder() const { return temp_.path(); }

 private:
  TempFolder temp_{"gloopery-game-scenes-"};
};
