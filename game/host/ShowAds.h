#pragma once
// The advert buttons: show the plain or the rewarded advert object, play a video advert of
// the video-ad kit, or ask for a rewarded video through the dispatcher.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ShowAds : public engine::Component {
 public:
  engine::Ref<engine::GameObject> simple;
  engine::Ref<engine::GameObject> rewarded;

  void EnableRewarded();
  void EnableSimple();
  // Hides both objects; plays the kit's advert when one is ready and pauses all game audio
  // (nothing here resumes it).
  void ShowReelio();
  // The same, with every failure mailed as "ReelioRewarded". It grants no reward.
  void ReelioRewarded();
  void ShowRewardedAd();

  const engine::OperationTable& Operations() const override;
};
