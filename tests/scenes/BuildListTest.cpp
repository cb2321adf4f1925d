// The game's own build list against the loads that go by build index: the splash hands over to
// index 1, the title's play button loads index 2, and the pause menu's back and restart go one
// index down and stay (the shell tests use build lists of their own).
#include <gtest/gtest.h>

#include <vector>

#include "GameScenesFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/shell/MainMenuButton.h"
#include "game/shell/Paused_Menu.h"

namespace {

template <class T>
T* OnlyInActiveScene() {
  std::vector<T*> found;
  for (const auto& root : engine::SceneManager::GetActiveScene().roots()) root->GetComponentsInChildren<T>(found, true);
  EXPECT_EQ(found.size(), 1u);
  return found.empty() ? nullptr : found[0];
}

class BuildListTest : public GameScenesTest {
 protected:
  static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
};

TEST_F(BuildListTest, TheLoadsByIndexReachTheTitleTheMainSceneAndThePlayScene) {
  EXPECT_EQ(engine::SceneManager::NameOf(1), "MainMenu");
  EXPECT_EQ(engine::SceneManager::NameOf(2), "mainScene");
  EXPECT_EQ(engine::SceneManager::NameOf(3), "Scene");

  engine::SceneManager::LoadSceneNow("MainMenu");
  ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), MainMenuButton::kTitleBuildIndex)
      << "the title handles the back key only at its own index";
  MainMenuButton* title = OnlyInActiveScene<MainMenuButton>();
  ASSERT_NE(title, nullptr);
  title->loadnextlevel();
  Frames(1);
  EXPECT_EQ(Active(), "mainScene");

  engine::SceneManager::LoadSceneNow("Scene");
  Paused_Menu* pause = OnlyInActiveScene<Paused_Menu>();
  ASSERT_NE(pause, nullptr);
  pause->myrestartBtn();
  Frames(1);
  EXPECT_EQ(Active(), "Scene");
  pause = OnlyInActiveScene<Paused_Menu>();
  ASSERT_NE(pause, nullptr);
  pause->myBackBtn();
  Frames(1);
  EXPECT_EQ(Active(), "mainScene") << "back from the play scene leads to the main scene";
}

}  // namespace
