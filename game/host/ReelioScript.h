#pragma once
// Starts the video-ad kit with the application key and the one placement the game uses.
// Both are settings of the installation ("ads.reelio.key", "ads.reelio.placement"); the
// key may also come from the environment variable GLOOPERY_REELIO_KEY.

#include <string>

#include "engine/core/Component.h"

class ReelioScript : public engine::Component {
 public:
  static std::string key;
  static std::string reelioPlacementID;

  // Reads key and placement from the settings.
  static void LoadSettings();

  void Start() override;
};
