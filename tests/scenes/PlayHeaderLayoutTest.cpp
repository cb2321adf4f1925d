// The bars of the play scene, the picture scene and the main scene, on a 9:16, a tall and a
// short phone: their elements evenly spaced, the same gap at both edges and between them,
// none touching another, and the bar across the whole screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/main/MainScene.h"
#include "scenes/picture/PictureScene.h"
#include "scenes/play/PlayScene.h"
#include "support/TempFolder.h"
#include "tests/scenes/LayoutChecks.h"

namespace {

struct Bar {
  const char* scene;
  engine::SceneBuilder build;
  const char* path;  // from the scene's canvas
  std::vector<std::string> skip;
  std::size_t elements;
};

TEST(PlayHeaderLayout, ElementsAreEvenlySpacedWithEqualMargins) {
  const Bar bars[] = {
      {"Scene", BuildPlayScene, "Header/Buttons", {}, 4},
      {"Picture Slime", BuildPictureScene, "Share Image Panel/Header/Buttons", {}, 3},
      {"mainScene", [](engine::Scene& s) { scenes::BuildMainScene(s); }, "Bottom Bar", {"Background"}, 4},
  };
  for (const glm::ivec2 screen : layout::kPhoneShapes)
  for (const Bar& bar : bars) {
    const std::string what = std::string(bar.scene) + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y);
    engine::Runtime::Get().ResetForTests();
    TempFolder folder;
    engine::Application::SetPersistentDataPath(folder.path());
    engine::Screen::SetSize(screen.x, screen.y);
    RegisterGeneratedArt();
    engine::SceneManager::AddToBuildList(bar.scene, bar.build);
    engine::SceneManager::LoadSceneNow(bar.scene);
    engine::GameObject* canvas = engine::GameObject::Find("Canvas", true);
    ASSERT_NE(canvas, nullptr) << what;
    engine::GameObject* header = canvas->Find(bar.path);
    ASSERT_NE(header, nullptr) << what << ": " << bar.path;
    const std::vector<glm::vec4> rects = layout::ChildRects(*header, bar.skip);
    ASSERT_EQ(rects.size(), bar.elements) << what;
    layout::ExpectEvenlySpaced(layout::RectOf(*header), rects, 15.0f, what);
    // The bar itself (the header's own picture, or the bottom bar's background) spans the screen.
    const engine::GameObject* picture = header->GetComponent<engine::Image>() ? header : header->parent();
    if (engine::GameObject* background = header->Find("Background")) picture = background;
    const glm::vec4 span = layout::RectOf(*picture);
    const glm::vec2 size = canvas->GetComponent<engine::Canvas>()->Size();
    EXPECT_LE(span.x, 0.5f) << what;
    EXPECT_GE(span.x + span.z, size.x - 0.5f) << what;
    // And nothing on it reaches past the screen's edges.
    for (const glm::vec4& r : rects) EXPECT_TRUE(r.x >= 0.0f && r.x + r.z <= size.x) << what;
  }
  engine::Runtime::Get().ResetForTests();
}

}  // namespace
