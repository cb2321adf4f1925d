#include "game/host/WatchVideo.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Renderers.h"
#include "game/data/PrefKeys.h"
#include "game/play/Data.h"

glm::vec3 WatchVideo::initialCamerPosition{0.0f};
std::string WatchVideo::nameOfCanvas;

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
  if (engine::GameObject* caller = engine::GameObject::Find("RewardedVideoCaller", false)) {
    if (engine::GameObject* popup = caller->GetChild(2)) popup->SetActive(true);
    else engine::Log::Error("RewardedVideoCaller has no pause pop-up at child index 2");
  } else {
    engine::Log::Error("Paused_Fun: the scene has no object named RewardedVideoCaller");
  }
  if (engine::GameObject* own = gameObject().GetChild(2)) own->SetActive(true);
  engine::Camera* camera = engine::Camera::main();
  if (camera) initialCamerPosition = camera->transform().position();
  prefs::Set(prefs::kPause, 1);
  if (camera) camera->transform().SetPosition(positionOfPanel);
}

const engine::OperationTable& WatchVideo::Operations() const {
  static const engine::OperationTable table = [] {
    engine::OperationTable t;
    t.Add("ShowRewardedAd", &WatchVideo::ShowRewardedAd);
    t.Add("Paused_Fun", &WatchVideo::Paused_Fun);
    return t;
  }();
  return table;
}
