/*
 * Keeps two lists tied together only by scene name: a table of short descriptions, which the
 * lookups search, and the build list handed to the scene manager. The lookups never ask the scene
 * manager, so a scene added to one list has to be added to the other under the same spelling. The
 * table's order is free, while the order of registration decides which scenes are neighbours when
 * a load goes by index.
 */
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
namespace {

struct SceneLine {
  std::string_view name;
  std::string_view summary;
  bool development;
};
constexpr SceneLine kSceneLines[] = {
    {"Splash", "the game's name and a slime popping in; a normal run starts here", false},
    {"health", "the health notice, then the title (follows the channel of --host)", false},
    {"MainMenu", "the title: play, rate, exit, sound, language", false},
    {"mainScene", "the main scene: the selected slime, the catalogue, more fun, links", false},
    {"CreateSlime", "the workshop: make a slime by kind, colour, decoration and name", false},
    {"Scene", "the play scene: squish the selected slime against the countdown", false},
    {"Picture Slime", "a slime that wears a photo or a picture; squish it, share it", false},
    {"Scene1", "the pause menu's home: hands over to the title", false},
    {"lab", "one slime in its bowl to press and drag", true},
    {"showcase", "what the renderer draws: lit, textured, decorated, Latin and Chinese text", true},
    {"channeldemo", "one channel button of each role, the age badge, the health notice", true},
    {"motion", "the interface motion helpers side by side", true},
};

// Compares the whole name, case included, so "Scene" finds neither "Scene1" nor "mainScene". The
// pointer leads into the constant table and stays valid for the whole run; an unknown name gives
// null.
const SceneLine* FindLine(std::string_view name) {
  for (const SceneLine& line : kSceneLines)
    if (line.name == name) return &line;
  return nullptr;
}

}  // namespace

std::string_view SceneSummary(std::string_view name) {
  const SceneLine* line = FindLine(name);
  return line ? line->summary : std::string_view();
}

// False also for a name the table lacks, so it does not prove that a scene exists.
bool IsDevelopmentScene(std::string_view name) {
  const SceneLine* line = FindLine(name);
  return line && line->development;
}

void RegisterBuildList() {
  using engine::SceneManager;
  // A second call finds the list filled and adds nothing; without this the scenes would be
  // registered twice. One scene registered earlier by other code is enough to skip the whole list.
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
