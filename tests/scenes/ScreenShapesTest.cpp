// Every phone shape shows the whole of a portrait layout: the interface's reference fits
// whole, the 3D views keep their width, and the sprite buttons stay where the interface
// puts them.
#include "game/interface/ScreenFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/play/PlayScene.h"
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

}  // namespace
