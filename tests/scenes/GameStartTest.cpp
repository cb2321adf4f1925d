// Start-up: every scene carries its own error reporter, and the newest scene's takes over; the
// platform's dialogs get the game's look.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/DialogLook.h"
#include "game/diagnostics/StaticScript.h"
#include "scenes/BuildList.h"
#include "scenes/GameStart.h"
#include "scenes/Palette.h"
#include "support/TempFolder.h"

namespace {

// Starts the game's services once, then loads two scenes in turn and checks that the shared
// StaticScript instance belongs to the one loaded last. The data path must be set and the build
// list registered before the services start.
TEST(GameStart, EachSceneGetsAReporterThatTakesOverFromTheLastOne) {
  engine::Runtime::Get().ResetForTests();
  engine::Runtime::Get().SetFixedStep(0.02f);
  const TempFolder data;
  engine::Application::SetPersistentDataPath(data.path());
  scenes::RegisterBuildList();
  std::string error;
  ASSERT_TRUE(scenes::StartGameServices({.hostFacts = "", .developmentStart = true}, &error)) << error;
  EXPECT_EQ(engine::Dialogs::look().ink, scenes::palette::kDialogInk);
  EXPECT_EQ(engine::Dialogs::look().card, scenes::palette::kCard);

  engine::SceneManager::LoadSceneNow("lab");
  // Must hold before the instance is dereferenced below.
  ASSERT_TRUE(StaticScript::_instance);
  EXPECT_EQ(StaticScript::_instance->gameObject().scene().name(), "lab");
  EXPECT_TRUE(StaticScript::_instance->adSrc);

  engine::SceneManager::LoadScene("showcase");
  // LoadScene, unlike LoadSceneNow, does not switch at once; the steps let the load happen and the
  // new scene's reporter take over.
  engine::Runtime::Get().Step();
  engine::Runtime::Get().Step();
  ASSERT_TRUE(StaticScript::_instance);
  EXPECT_EQ(StaticScript::_instance->gameObject().scene().name(), "showcase");
  EXPECT_TRUE(StaticScript::_instance->isExceptionHandlingSetup);

  // Closed while the temporary folder still exists, since `data` removes it only on leaving the
  // test.
  engine::PlayerPrefs::Close();
  engine::Runtime::Get().ResetForTests();
}

}  // namespace
