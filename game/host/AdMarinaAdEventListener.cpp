/*
 * Takes one advert event text, stores it, sorts it by kind and switches the audio pause to match.
 */
#include "game/host/AdMarinaAdEventListener.h"

#include "engine/audio/Audio.h"
#include "game/data/PrefKeys.h"
#include "game/host/AdEventText.h"

void AdMarinaAdEventListener::onAdMarinaEventReceived(const std::string& eventText) {
  // Stored first, so the text is kept even when the parsing below throws.
  prefs::Set(prefs::kAdTrace, eventText);
  AdEventKind kind = ClassifyAdEvent(eventText);
  // The parsed reward is dropped; a malformed text still throws.
  if (kind == AdEventKind::Reward) (void)ParseRewardApproved(eventText);
  if (kind == AdEventKind::Began) engine::AudioListener::SetPause(true);
  // With sounds switched off the audio stays paused after the advert.
  if (kind == AdEventKind::Stopped && prefs::Get(prefs::kSounds) == 1)
    engine::AudioListener::SetPause(false);
}

const engine::OperationTable& AdMarinaAdEventListener::Operations() const {
  static const engine::OperationTable table{
      {"onAdMarinaEventReceived", &AdMarinaAdEventListener::onAdMarinaEventReceived},
  };
  return table;
}
