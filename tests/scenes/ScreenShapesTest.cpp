// Every phone shape shows the whole of a portrait layout: the interface's reference fits
// whole, the 3D views keep their width, and the sprite buttons stay where the interface
// puts them. A landscape window shows the same layout as tall as the window, its texts no
// smaller than on a phone of that height, with the sky and the table filling the sides.
#include "game/interface/ScreenFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/creation/WorkshopScene.h"
#include "scenes/main/MainScene.h"
#include "scenes/picture/PictureScene.h"
#include "scenes/play/PlayScene.h"
#include "scenes/splash/SplashScene.h"
#include "scenes/title/TitleScene.h"
#include "support/TempFolder.h"
#include "tests/scenes/LayoutChecks.h"

namespace {

TEST(ScreenFit, TheReferenceFitsWholeAndTheViewKeepsItsWidth) {
  struct Case {
    glm::vec2 screen;
    float match;       // expected canvas match
    bool wider;        // the 3D view opens up
  };
  const Case cases[] = {{{540, 960}, 1.0f, false},   // the design shape: either match is the same
                        {{720, 1600}, 0.0f, true},   // tall: match the width, more above and below
                        {{1080, 2340}, 0.0f, true},
                        {{768, 1024}, 1.0f, false},  // short: match the height, more at the sides
                        {{960, 540}, 1.0f, false}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
    EXPECT_EQ(screenfit::ExpandMatch(c.screen, {1080.0f, 1920.0f}), c.match) << what;
    const float aspect = c.screen.x / c.screen.y;
    const float fov = screenfit::FieldOfViewForWidth(53.0f, aspect);
    // The half width seen at one unit of depth is never less than the design's.
    const float designHalfWidth = std::tan(glm::radians(53.0f) * 0.5f) * screenfit::kDesignAspect;
    EXPECT_GE(std::tan(glm::radians(fov) * 0.5f) * aspect, designHalfWidth - 1e-5f) << what;
    EXPECT_EQ(fov > 53.0f + 1e-3f, c.wider) << what;
    EXPECT_GE(screenfit::OrthographicSizeForWidth(9.6f, aspect) * aspect, 9.6f * screenfit::kDesignAspect - 1e-4f)
        << what;
  }
}

class ShapesTest : public ::testing::Test {
 protected:
  void Load(glm::ivec2 screen, const char* name, engine::SceneBuilder build) {
    engine::Runtime::Get().ResetForTests();
    engine::Application::SetPersistentDataPath(folder_.path());
    engine::Screen::SetSize(screen.x, screen.y);
    RegisterGeneratedArt();
    engine::SceneManager::AddToBuildList(name, std::move(build));
    engine::SceneManager::LoadSceneNow(name);
    engine::Runtime::Get().Step();
  }
  void TearDown() override { engine::Runtime::Get().ResetForTests(); }
  static engine::Camera* MainCamera() {
    for (const auto& root : engine::SceneManager::GetActiveScene().roots())
      if (auto* camera = root->GetComponent<engine::Camera>(); camera && root->activeInHierarchy()) return camera;
    return nullptr;
  }
  TempFolder folder_;
};

TEST_F(ShapesTest, ThePauseButtonStaysUnderTheHomeButton) {
  for (const glm::ivec2 screen : layout::kPhoneShapes) {
    const std::string what = std::to_string(screen.x) + "x" + std::to_string(screen.y);
    Load(screen, "Scene", BuildPlayScene);
    engine::GameObject* home = engine::GameObject::Find("Home Button", false);
    engine::GameObject* pause = engine::GameObject::Find("Pause Button", true);
    engine::Camera* camera = MainCamera();
    ASSERT_TRUE(home && pause && camera) << what;
    const glm::vec4 homeRect = home->GetComponent<engine::RectTransform>()->ScreenRect();
    const glm::vec3 at = camera->WorldToScreenPoint(pause->transform().position());
    EXPECT_NEAR(at.x, homeRect.x + homeRect.z * 0.5f, 1.0f) << what;
    EXPECT_LT(at.y, homeRect.y) << what;  // below it (screen y grows upwards)
    EXPECT_GT(at.y, 0.5f * static_cast<float>(screen.y)) << what;
  }
}

TEST_F(ShapesTest, TheTitlesSoundToggleIsWhollyOnTheScreen) {
  for (const glm::ivec2 screen : layout::kPhoneShapes) {
    const std::string what = std::to_string(screen.x) + "x" + std::to_string(screen.y);
    Load(screen, "MainMenu", scenes::BuildTitleScene);
    engine::GameObject* toggle = engine::GameObject::Find("Sound Toggle", true);
    engine::Camera* camera = MainCamera();
    ASSERT_TRUE(toggle && camera) << what;
    // The plate is 1.6 world units across at the toggle's scale.
    const float radius = 0.8f * toggle->transform().localScale.y;
    const glm::vec3 centre = toggle->transform().position();
    const glm::vec3 right = camera->WorldToScreenPoint(centre + glm::vec3(radius, radius, 0.0f));
    const glm::vec3 left = camera->WorldToScreenPoint(centre - glm::vec3(radius, radius, 0.0f));
    EXPECT_GT(left.x, 0.0f) << what;
    EXPECT_LT(right.x, static_cast<float>(screen.x)) << what;
    EXPECT_LT(right.y, static_cast<float>(screen.y)) << what;
    EXPECT_GT(left.y, 0.0f) << what;
    // Its margins to the top and the right edge are the same on every shape, in canvas units.
    const float unit = engine::GameObject::Find("Canvas", true)->GetComponent<engine::Canvas>()->ScaleFactor();
    const glm::vec3 middle = camera->WorldToScreenPoint(centre);
    EXPECT_NEAR((static_cast<float>(screen.x) - middle.x) / unit, 115.0f, 1.0f) << what;
    EXPECT_NEAR((static_cast<float>(screen.y) - middle.y) / unit, 115.0f, 1.0f) << what;
  }
}

struct Built {
  const char* name;
  engine::SceneBuilder build;
};
const Built kScenes[] = {{"Splash", scenes::BuildSplashScene},
                         {"MainMenu", scenes::BuildTitleScene},
                         {"mainScene", [](engine::Scene& s) { scenes::BuildMainScene(s); }},
                         {"CreateSlime", BuildWorkshopScene},
                         {"Scene", BuildPlayScene},
                         {"Picture Slime", BuildPictureScene}};

std::string PathOf(const engine::GameObject& object) {
  return object.parent() ? PathOf(*object.parent()) + "/" + object.name : object.name;
}

// Every text of the active scene, shown or not, by its path: its height on the screen in pixels.
std::map<std::string, float> TextSizes() {
  std::map<std::string, float> sizes;
  for (const auto& root : engine::SceneManager::GetActiveScene().roots()) {
    std::vector<engine::Text*> texts;
    root->GetComponentsInChildren<engine::Text>(texts, true);
    for (const engine::Text* text : texts)
      if (const engine::Canvas* canvas = text->gameObject().GetComponent<engine::RectTransform>()->canvas())
        sizes[PathOf(text->gameObject())] = text->fontSize * canvas->ScaleFactor();
  }
  return sizes;
}

TEST_F(ShapesTest, OnALandscapeWindowTextIsNoSmallerThanOnAPhoneScaledToItsHeight) {
  for (const Built& built : kScenes) {
    Load({540, 960}, built.name, built.build);
    const std::map<std::string, float> phone = TextSizes();
    EXPECT_FALSE(phone.empty()) << built.name;
    for (const glm::ivec2 window : layout::kWindowShapes) {
      const std::string what = std::string(built.name) + " at " + std::to_string(window.x) + "x" + std::to_string(window.y);
      Load(window, built.name, built.build);
      const std::map<std::string, float> wide = TextSizes();
      const float height = static_cast<float>(window.y) / 960.0f;
      for (const auto& [path, size] : phone) {
        const auto found = wide.find(path);
        if (found == wide.end()) continue;  // made at run time, as a list's rows
        EXPECT_GE(found->second, size * height - 0.01f) << what << ": " << path;
      }
    }
  }
}

TEST_F(ShapesTest, OnALandscapeWindowTheTableAndTheSkyReachBothSides) {
  std::vector<glm::ivec2> shapes(std::begin(layout::kPhoneShapes), std::end(layout::kPhoneShapes));
  shapes.insert(shapes.end(), std::begin(layout::kWindowShapes), std::end(layout::kWindowShapes));
  for (const Built& built : kScenes)
    for (const glm::ivec2 screen : shapes) {
      const std::string what = std::string(built.name) + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y);
      Load(screen, built.name, built.build);
      const engine::Camera* camera = engine::Camera::main();
      ASSERT_NE(camera, nullptr) << what;
      const float width = static_cast<float>(screen.x);
      if (engine::GameObject* mat = engine::SceneManager::GetActiveScene().FindRoot("Table Mat")) {
        // The mat's widest line, through its middle from side to side, runs off both edges.
        const glm::vec3 left = camera->WorldToScreenPoint(mat->transform().TransformPoint({-3.3f, 0.0f, 0.0f}));
        const glm::vec3 right = camera->WorldToScreenPoint(mat->transform().TransformPoint({3.3f, 0.0f, 0.0f}));
        EXPECT_LT(left.x, 0.0f) << what;
        EXPECT_GT(right.x, width) << what;
        // Its pattern keeps its shape: tiled across as much more as it is wider.
        const auto& tiling = mat->GetComponent<engine::MeshRenderer>()->sharedMaterials[0]->mainTextureScale;
        EXPECT_NEAR(tiling.x / tiling.y, mat->transform().localScale.x / mat->transform().localScale.z, 1e-4f) << what;
      } else if (engine::GameObject* bubbles = engine::SceneManager::GetActiveScene().FindRoot("Bubbles")) {
        // Bubbles rise in the quarter of the view at each side.
        int nearLeft = 0, nearRight = 0;
        for (const auto& bubble : bubbles->children()) {
          const float x = camera->WorldToScreenPoint(bubble->transform().position()).x;
          nearLeft += x > 0.0f && x < 0.25f * width;
          nearRight += x > 0.75f * width && x < width;
        }
        EXPECT_GE(nearLeft, 2) << what;
        EXPECT_GE(nearRight, 2) << what;
      } else {
        ADD_FAILURE() << what << ": no table and no sky";
      }
    }
}

}  // namespace
