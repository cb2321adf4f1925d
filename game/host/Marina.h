#pragma once
// The ad event hook: receives the event texts of the ad-event kit, asks for a rewarded video
// on a reward and silences the game (by the listener volume) while an advert plays. Lives
// for the whole run.

#include <string>

#include "engine/core/Component.h"

class Marina : public engine::Component {
 public:
  // Every failure in here is caught and mailed as "onAdMarinaEventReceived".
  void onAdMarinaEventReceived(const std::string& eventText);

  void Start() override;
  const engine::OperationTable& Operations() const override;
};
