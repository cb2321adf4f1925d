/*
 * Loads the advert key and placement into static fields and starts the kit with them. ShowAds
 * reads the placement from here, so loading has to come before any advert.
 */
#include "game/host/ReelioScript.h"

#include "engine/core/GameObject.h"
#include "engine/store/Settings.h"
#include "game/host/VideoAdKit.h"

std::string ReelioScript::key;
std::string ReelioScript::reelioPlacementID;

void ReelioScript::LoadSettings() {
  key = engine::Settings::GetSecret("ads.reelio.key", "GLOOPERY_REELIO_KEY");
  reelioPlacementID = engine::Settings::GetString("ads.reelio.placement");
}

void ReelioScript::Start() {
  gameObject().DontDestroyOnLoad();
  LoadSettings();
  VideoAdKit::Initialize(key, {reelioPlacementID});
}
