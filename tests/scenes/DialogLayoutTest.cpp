// The cards of every dialog and pop-up: what they hold lies inside them with a margin and
// nothing overlaps (a coin drawn over a message, a button on the card's edge).
#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/creation/WorkshopScene.h"
#include "scenes/main/MainScene.h"
#include "scenes/play/PlayScene.h"
#include "scenes/title/TitleScene.h"
#include "support/TempFolder.h"
#include "tests/scenes/LayoutChecks.h"

namespace {

struct Card {
  const char* scene;
  engine::SceneBuilder build;
  const char* root;  // a root object of the scene
  const char* path;  // the card, from the root
};

TEST(DialogLayout, CardsHoldTheirContentApart) {
  const Card cards[] = {
      {"Scene", BuildPlayScene, "Canvas", "Game Over/Card"},
      {"Scene", BuildPlayScene, "RewardedVideoCaller", "Pause PopUp/Shade/Card"},
      {"mainScene", [](engine::Scene& s) { scenes::BuildMainScene(s); }, "Canvas", "InformationPanel/Card"},
      {"mainScene", [](engine::Scene& s) { scenes::BuildMainScene(s); }, "Canvas", "PrivacyPanel/Card"},
      {"mainScene", [](engine::Scene& s) { scenes::BuildMainScene(s); }, "Canvas", "RatePanel/Card"},
      {"mainScene", [](engine::Scene& s) { scenes::BuildMainScene(s); }, "Canvas", "ExitPanel/Card"},
      {"MainMenu", scenes::BuildTitleScene, "Canvas", "Rate Dialog/Card"},
      {"MainMenu", scenes::BuildTitleScene, "Canvas", "Exit Dialog/Card"},
      {"CreateSlime", BuildWorkshopScene, "Canvas", "Close Panel/Card"},
  };
  for (const Card& card : cards) {
    engine::Runtime::Get().ResetForTests();
    TempFolder folder;
    engine::Application::SetPersistentDataPath(folder.path());
    engine::Screen::SetSize(540, 960);
    RegisterGeneratedArt();
    engine::SceneManager::AddToBuildList(card.scene, card.build);
    engine::SceneManager::LoadSceneNow(card.scene);
    engine::GameObject* root = engine::SceneManager::GetActiveScene().FindRoot(card.root);
    ASSERT_NE(root, nullptr) << card.scene << ": " << card.root;
    engine::GameObject* found = root->Find(card.path);
    ASSERT_NE(found, nullptr) << card.scene << ": " << card.path;
    layout::ExpectInsideAndApart(*found, 20.0f, std::string(card.scene) + " " + card.path);
  }
  engine::Runtime::Get().ResetForTests();
}

}  // namespace
