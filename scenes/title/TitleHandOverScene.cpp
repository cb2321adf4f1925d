#include "engine/render/Renderers.h"
#include "game/shell/LoadSceneOnStart.h"
#include "scenes/Palette.h"
#include "scenes/SceneKit.h"
#include "scenes/title/TitleScene.h"

namespace scenes {

void BuildTitleHandOverScene(engine::Scene& scene) {
  // The title's sky, for the one frame before the title is there.
  engine::Camera* camera = AddCamera(scene, {0.0f, 0.0f, -10.0f});
  camera->backgroundBottom = palette::kSkyBottom;
  camera->backgroundTop = palette::kSkyTop;
  scene.CreateObject("Title Hand-over")->AddComponent<LoadSceneOnStart>()->sceneName = "MainMenu";
}

}  // namespace scenes
