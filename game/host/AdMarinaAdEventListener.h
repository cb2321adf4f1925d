#pragma once
// The second listener of the ad-event kit: keeps the latest event text as a trace, pauses
// and resumes all game audio around an advert, and grants nothing. Its failures are not
// caught here; they reach the error reporter through the log.

#include <string>

#include "engine/core/Component.h"

class AdMarinaAdEventListener : public engine::Component {
 public:
  void onAdMarinaEventReceived(const std::string& eventText);

  const engine::OperationTable& Operations() const override;
};
