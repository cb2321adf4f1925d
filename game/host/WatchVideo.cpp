/*
 * Opens the pause pop-up, moves the main camera to its panel and keeps what is needed to undo the
 * move. Paused_Fun saves the camera position with the scene's name, and the two restore methods
 * use it when a pop-up closes. The saved values are static, so closing needs no reference to the
 * controller that opened the pop-up.
 */
#include "game/host/WatchVideo.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/render/Renderers.h"
#include "engine/core/Scene.h"
#include "game/data/PrefKeys.h"
#include "game/host/Data.h"

glm::vec3 WatchVideo::initialCamerPosition{0.0f};
std::string WatchVideo::nameOfCanvas;

namespace {
// The scene whose camera position initialCamerPosition holds; empty when none is saved.
std::string savedInScene;
}  // namespace

void WatchVideo::RestoreSavedCamera() {
  // A position from another scene would put this scene's camera in an arbitrary place, hence the
  // name check.
  if (!savedInScene.empty() && savedInScene == engine::SceneManager::GetActiveScene().name())
    if (engine::Camera* camera = engine::Camera::main()) camera->transform().SetPosition(initialCamerPosition);
  // Cleared even when the scene did not match, so an old position cannot take effect on a later
  // return to that scene.
  savedInScene.clear();
}

void WatchVideo::RestoreAfterPopUp() {
  RestoreSavedCamera();
  if (nameOfCanvas == "none") return;
  if (engine::GameObject* canvas = engine::GameObject::Find(nameOfCanvas, false))
    for (const auto& child : canvas->children()) child->SetActive(true);
}

void WatchVideo::Start() {
  nameOfCanvas = canvasName;
  if (deleteAllPrefs) engine::PlayerPrefs::DeleteAll();
  gameObject().DontDestroyOnLoad();
}

void WatchVideo::ShowRewardedAd() {
  engine::Log::Message("激励 2");
  Data::RewardedAdWatched();
}

void WatchVideo::Paused_Fun() {
  engine::Log::Message("Paused Fun Activate");
  engine::Log::Message("move PausePopUp");
  // A missing pop-up is a scene fault: stop before the camera moves, or it would sit at the
  // panel with nothing there to close. The error reaches the reporter through the loop.
  engine::GameObject* caller = engine::GameObject::Find("RewardedVideoCaller", false);
  if (!caller) throw std::runtime_error("Paused_Fun: the scene has no active object named RewardedVideoCaller");
  // This child and the controller's own below are found by position, so reordering children in the
  // scene changes which objects open.
  engine::GameObject* popup = caller->GetChild(2);
  if (!popup) throw std::runtime_error("Paused_Fun: RewardedVideoCaller has no pause pop-up at child index 2");
  popup->SetActive(true);
  engine::GameObject* own = gameObject().GetChild(2);
  if (!own) throw std::runtime_error("Paused_Fun: the controller has no child at index 2");
  own->SetActive(true);
  engine::Camera* camera = engine::Camera::main();
  if (camera) {
    // Must be read before the move at the end, or the panel's position would be saved as the one
    // to return to. Without a main camera nothing is saved, yet the pop-up still opens and the
    // pause preference is set.
    initialCamerPosition = camera->transform().position();
    savedInScene = engine::SceneManager::GetActiveScene().name();
  }
  prefs::Set(prefs::kPause, 1);
  if (camera) camera->transform().SetPosition(positionOfPanel);
}

const engine::OperationTable& WatchVideo::Operations() const {
  static const engine::OperationTable table{
      {"ShowRewardedAd", &WatchVideo::ShowRewardedAd},
      {"Paused_Fun", &WatchVideo::Paused_Fun},
  };
  return table;
}
