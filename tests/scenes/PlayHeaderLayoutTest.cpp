// The bars of the play scene, the picture scene and the main scene: their elements evenly
// spaced, the same gap at both edges and between them, none touching another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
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
      {"Scene", BuildPlayScene, "Header", {}, 4},
      {"Picture Slime", BuildPictureScene, "Share Image Panel/Header", {}, 3},
      {"mainScene", [](engine::Scene& s) { scenes::BuildMainScene(s); }, "Bottom Bar", {"Background"}, 4},
  };
  for (const Bar& bar : bars) {
    engine::Runtime::Get().ResetForTests();
    TempFolder folder;
    engine::Application::SetPersistentDataPath(folder.path());
    engine::Screen::SetSize(540, 960);
    RegisterGeneratedArt();
    engine::SceneManager::AddToBuildList(bar.scene, bar.build);
    engine::SceneManager::LoadSceneNow(bar.scene);
    engine::GameObject* canvas = engine::GameObject::Find("Canvas", true);
    ASSERT_NE(canvas, nullptr) << bar.scene;
    engine::GameObject* header = canvas->Find(bar.path);
    ASSERT_NE(header, nullptr) << bar.scene << ": " << bar.path;
    const std::vector<glm::vec4> rects = layout::ChildRects(*header, bar.skip);
    ASSERT_EQ(rects.size(), bar.elements) << bar.scene;
    layout::ExpectEvenlySpaced(layout::RectOf(*header), rects, 15.0f, bar.scene);
  }
  engine::Runtime::Get().ResetForTests();
}

}  // namespace
