// A slime made in the workshop is found again in the main scene's catalogue, under the
// player's own slimes, on the null backend with the real scenes.
#include <gtest/gtest.h>

#include <filesystem>

#include "scenes/GameScenesFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"
#include "game/catalogue/SelectionScrollView.h"
#include "game/creation/MakeSlimes.h"
#include "game/shell/mainMenuScript.h"
#include "scenes/host/HostBridgeObject.h"

namespace {

class WorkshopToCatalogueTest : public GameScenesTest {};

TEST_F(WorkshopToCatalogueTest, TheSavedSlimeIsListedUnderTheCreatedSlimes) {
  engine::SceneManager::LoadSceneNow("CreateSlime");
  scenes::EnsureHostBridge(engine::SceneManager::GetActiveScene());
  Frames(2);
  auto* wizard = engine::FindObjectOfType<MakeSlimes>();
  ASSERT_NE(wizard, nullptr);
  wizard->ClickOnSlime(4);
  wizard->ClickOnColor("5E9BFFFF");
  wizard->ClickOnDecoration(0);
  engine::GameObject* name = engine::SceneManager::GetActiveScene().CreateObject("Gloopy");
  wizard->ClickOnEnterName(name);
  ASSERT_TRUE(wizard->saved());
  wizard->ClickOnHomeButton();
  Frames(2);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "mainScene");

  Frames(60);  // the main scene's opening: its loading screen, then the selected slime
  auto* menu = engine::FindObjectOfType<mainMenuScript>();
  ASSERT_NE(menu, nullptr);
  menu->ClickOnHomeButton();  // from the selected slime to the list
  Frames(60);
  auto* list = engine::FindObjectOfType<SelectionScrollView>();
  ASSERT_NE(list, nullptr);

  ASSERT_EQ(list->userCreatedSlimes.size(), 1u);
  EXPECT_EQ(list->userCreatedSlimes[0]->slimeName, "Gloopy");
  EXPECT_EQ(list->userCreatedSlimes[0]->slimeType, SlimeType::LiquidMetal);
  // The bowl's caption shows the name.
  bool shown = false;
  for (auto* text : engine::FindObjectsOfType<engine::Text>()) shown = shown || text->text == "Gloopy";
  EXPECT_TRUE(shown);
  EXPECT_EQ(CountLevel(engine::LogLevel::Exception), 0);
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 0);
}

}  // namespace
