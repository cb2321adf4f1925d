// A script's screenshot step draws the frame as it is at that step: the steps after it run in
// the next frame, so a press that follows is not in the picture, and one that comes before is.

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/script/Script.h"
#include "engine/ui/Ui.h"
#include "support/OffscreenRenderer.h"
#include "support/TempFolder.h"

namespace {

// A window-filling white button: pressed, its tint darkens it.
void BuildButtonScene(engine::Scene& scene) {
  engine::GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>()->referenceResolution = {270.0f, 480.0f};
  canvas->AddComponent<engine::RectTransform>();
  engine::GameObject* button = canvas->CreateChild("Big Button");
  button->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {270, 480});
  button->AddComponent<engine::Image>();
  button->AddComponent<engine::Button>();
}

int CentreBrightness(const std::string& path) {
  auto picture = engine::Texture2D::LoadFile(path);
  if (!picture) return -1;
  return picture->GetPixel(picture->width() / 2, picture->height() / 2).r;
}

TEST(ScriptScreenshot, TheStepWritesTheFrameAsItIsAtThatStep) {
  engine::WindowOptions options;
  options.width = 270;
  options.height = 480;
  if (!StartOffscreenRenderer(options)) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here";
  TempFolder folder("gloopery-script-shot-");
  const std::string before = folder / "before.png", held = folder / "held.png";
  engine::SceneManager::AddToBuildList("buttons", BuildButtonScene);
  engine::SceneManager::LoadSceneNow("buttons");
  std::string error;
  auto script = engine::InputScript::Parse("wait 2 frames\nscreenshot " + before + "\npress 135 240\nscreenshot " +
                                               held + "\nrelease\nwait 2 frames\n",
                                           "shots.txt", &error);
  ASSERT_TRUE(script) << error;
  engine::RunScript(std::make_shared<engine::InputScript>(std::move(*script)), true);
  for (int i = 0; i < 20 && !engine::Application::quitRequested(); ++i) engine::Runtime::Get().Step();
  // The press comes after the first step: not yet pressed. The second step comes after it.
  EXPECT_GT(CentreBrightness(before), 240);
  const int pressed = CentreBrightness(held);
  EXPECT_GT(pressed, 150);
  EXPECT_LT(pressed, 220);
  engine::Runtime::Get().ResetForTests();
}

}  // namespace
