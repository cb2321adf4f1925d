/*
 * Shows or hides the two advert objects and offers two separate routes to a video: ShowReelio
 * plays one through VideoAdKit, while ShowRewardedAd passes the request to Data. ReelioRewarded
 * wraps the first route so that an exception is reported instead of reaching the caller.
 */
#include "game/host/ShowAds.h"

#include <exception>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/diagnostics/StaticScript.h"
#include "game/host/ReelioScript.h"
#include "game/host/VideoAdKit.h"
#include "game/host/Data.h"

void ShowAds::EnableRewarded() {
  if (rewarded) rewarded->SetActive(true);
}

void ShowAds::EnableSimple() {
  if (simple) simple->SetActive(true);
}

void ShowAds::ShowReelio() {
  if (rewarded) rewarded->SetActive(false);
  if (simple) simple->SetActive(false);
  // The placement is empty until ReelioScript has loaded its settings; the kit then reports not
  // ready. The pause sits inside this branch so that audio keeps running when no advert plays.
  if (VideoAdKit::IsAdReady(ReelioScript::reelioPlacementID)) {
    VideoAdKit::PlayAd(ReelioScript::reelioPlacementID);
    engine::AudioListener::SetPause(true);
  }
}

void ShowAds::ReelioRewarded() {
  try {
    ShowReelio();
  } catch (const std::exception& e) {
    StaticScript::ReportCaught(e.what(), "ReelioRewarded");
  } catch (...) {
    StaticScript::ReportCaught("unknown error", "ReelioRewarded");
  }
}

void ShowAds::ShowRewardedAd() {
  engine::Log::Message("激励6");
  Data::RewardedAdWatched();
}

const engine::OperationTable& ShowAds::Operations() const {
  static const engine::OperationTable table{
      {"EnableRewarded", &ShowAds::EnableRewarded},
      {"EnableSimple", &ShowAds::EnableSimple},
      {"ShowReelio", &ShowAds::ShowReelio},
      {"ReelioRewarded", &ShowAds::ReelioRewarded},
      {"ShowRewardedAd", &ShowAds::ShowRewardedAd},
  };
  return table;
}
