#include "scenes/BuildList.h"

#include "engine/core/Scene.h"
#include "scenes/Placeholder.h"
#include "scenes/creation/WorkshopScene.h"
#include "scenes/lab/LabScene.h"
#include "scenes/main/MainScene.h"
#include "scenes/motion/MotionScene.h"
#include "scenes/picture/PictureScene.h"
#include "scenes/play/PlayScene.h"
#include "scenes/art/ShowcaseScene.h"
#include "scenes/host/ChannelDemoScene.h"
#include "scenes/host/HealthScene.h"
#include "scenes/splash/SplashScene.h"
#include "scenes/title/TitleScene.h"

namespace scenes {

void RegisterBuildList() {
  using engine::SceneManager;
  if (SceneManager::sceneCountInBuildSettings() > 0) return;
  // Build order: the game's scene loads by index depend on it.
  SceneManager::AddToBuildList("Splash", BuildSplashScene);
  SceneManager::AddToBuildList("MainMenu", BuildTitleScene);
  SceneManager::AddToBuildList("mainScene", [](engine::Scene& scene) { BuildMainScene(scene); });
  // The play scene follows the main scene: the pause menu's back goes one index down.
  SceneManager::AddToBuildList("Scene", BuildPlayScene);
  SceneManager::AddToBuildList("CreateSlime", BuildWorkshopScene);
  SceneManager::AddToBuildList("Picture Slime", BuildPictureScene);
  SceneManager::AddToBuildList("health", BuildHealthScene);
  // The pause menu's home: the title.
  SceneManager::AddToBuildList("Scene1", BuildTitleHandOverScene);
  // Development scenes.
  SceneManager::AddToBuildList("lab", BuildLabScene);
  SceneManager::AddToBuildList("showcase", BuildShowcaseScene);
  SceneManager::AddToBuildList("channeldemo", BuildChannelDemoScene);
  SceneManager::AddToBuildList("motion", BuildMotionScene);
}

}  // namespace scenes
