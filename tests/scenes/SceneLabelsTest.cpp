// Every text a scene looks up by key is in the shipped string table: a key the table lacks
// shows as an empty label, and nothing says so at run time.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "GameScenesFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "game/catalogue/CatalogueTitle.h"
#include "game/catalogue/SelectionScrollView.h"
#include "game/data/SlimeType.h"
#include "game/picture/PhotoSlime.h"
#include "game/play/GameManager.h"
#include "game/interface/LocalizationManager.h"
#include "game/interface/LocalizationText.h"

namespace {

// Compares what the scenes look up with the string table parsed straight from the source folder.
// ShippedTable fills a LocalizationManager of its own, and a parse error is reported while the
// table is still returned. Each test then loads scenes from the build list the fixture registered
// and collects the components it needs with AllInScene.
LocalizationManager ShippedTable() {
  std::ifstream file(std::string(GLOOPERY_SOURCE_DIR) + "/assets/lang.txt", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  LocalizationManager table;
  std::string error;
  EXPECT_TRUE(table.Parse(text.str(), &error)) << error;
  return table;
}

// The `true` includes inactive objects, so labels on closed panels are checked too. The pointers
// belong to the scene and must not be used after the next load.
template <class T>
std::vector<T*> AllInScene(const engine::Scene& scene) {
  std::vector<T*> found;
  for (const auto& root : scene.roots()) root->GetComponentsInChildren<T>(found, true);
  return found;
}

class SceneLabelsTest : public GameScenesTest {};

// Walks the build list by index, so a scene added there is covered without a change here. The
// trace adds the scene's name to each failure.
TEST_F(SceneLabelsTest, EveryKeyedLabelOfEverySceneIsInTheStringTable) {
  const LocalizationManager table = ShippedTable();
  for (int index = 0; index < engine::SceneManager::sceneCountInBuildSettings(); ++index) {
    const std::string name = engine::SceneManager::NameOf(index);
    SCOPED_TRACE(name);
    engine::SceneManager::LoadSceneNow(name);
    for (const LocalizationText* label : AllInScene<LocalizationText>(engine::SceneManager::GetActiveScene()))
      EXPECT_TRUE(table.dic1.count(label->key))
          << "the label '" << label->gameObject().name << "' asks for the key \"" << label->key << "\"";
  }
}

TEST_F(SceneLabelsTest, EveryCatalogueHeaderHasItsTranslation) {
  const LocalizationManager table = ShippedTable();
  engine::SceneManager::LoadSceneNow("mainScene");
  const auto views = AllInScene<SelectionScrollView>(engine::SceneManager::GetActiveScene());
  ASSERT_EQ(views.size(), 1u);
  // Starts with the title for created slimes, which belongs to no category; the loop adds one
  // title per category from the view's own data, so a new category is checked as well.
  std::vector<std::string> titles{SelectionScrollView::kCreatedTitle};
  for (const SlimeCategory& category : views[0]->definedSlimes)
    titles.push_back(SlimeTypeName(category.slimeType) + SelectionScrollView::kTitleSuffix);
  for (const std::string& title : titles) {
    // The table is keyed by what KeyOf returns, not by the title itself.
    const std::string key = CatalogueTitle::KeyOf(title);
    EXPECT_TRUE(table.dic1.count(key)) << title << " looks for \"" << key << "\"";
  }
}

// A shared screenshot's subject and text are in the player's language, as every label is.
TEST_F(SceneLabelsTest, SharedScreenshotTextsFollowTheLanguage) {
  struct Case {
    const char* lang;
    const char* play;
    const char* picture;
  };
  for (const Case& c : {Case{"zh", "看看我在咕噜泥里做的史莱姆！", "看看我在咕噜泥里做的图片史莱姆！"},
                        Case{"en", "Look at the slime I made in Gloopery!", "Look at my picture slime in Gloopery!"}}) {
    SCOPED_TRACE(c.lang);
    // Stored before the loads, so that both scenes start up in this language.
    engine::PlayerPrefs::SetString(LocalizationManager::mytextlang, c.lang);
    engine::SceneManager::LoadSceneNow("Scene");
    const auto managers = AllInScene<GameManager>(engine::SceneManager::GetActiveScene());
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0]->text, c.play);
    // Replaces the play scene, so `managers` is not touched from here on.
    engine::SceneManager::LoadSceneNow("Picture Slime");
    const auto photos = AllInScene<PhotoSlime>(engine::SceneManager::GetActiveScene());
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0]->text, c.picture);
    // The picture scene uses one sentence for both subject and text.
    EXPECT_EQ(photos[0]->subject, c.picture);
  }
}

}  // namespace
