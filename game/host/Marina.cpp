/*
 * Turns ad event texts into game actions: a reward asks Data for a rewarded video, and the begin
 * and end of an advert change the listener volume. The text is classified first, and exceptions
 * are reported here instead of reaching the caller.
 */
#include "game/host/Marina.h"

#include <exception>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/PrefKeys.h"
#include "game/diagnostics/StaticScript.h"
#include "game/host/AdEventText.h"
#include "game/host/Data.h"

void Marina::onAdMarinaEventReceived(const std::string& eventText) {
  try {
    AdEventKind kind = ClassifyAdEvent(eventText);
    if (kind == AdEventKind::Reward) {
      prefs::Set(prefs::kAdTrace, "rewarded ad is called");
      // The amount and currency are read only to check the text; the coins come from the
      // video it asks for.
      (void)ParseRewardApproved(eventText);
      // Reached only if the check above did not throw; a throw goes to the handlers below and no
      // video is requested.
      engine::Log::Message("激励1");
      Data::RewardedAdWatched();
    }
    if (kind == AdEventKind::Began) engine::AudioListener::SetVolume(0.0f);
    // The end of an advert must not turn sound on for a player who has switched it off, so the
    // preference decides.
    if (kind == AdEventKind::Stopped && prefs::Get(prefs::kSounds) == 1)
      engine::AudioListener::SetVolume(1.0f);
  } catch (const std::exception& e) {
    StaticScript::ReportCaught(e.what(), "onAdMarinaEventReceived");
  } catch (...) {
    StaticScript::ReportCaught("unknown error", "onAdMarinaEventReceived");
  }
}

void Marina::Start() { gameObject().DontDestroyOnLoad(); }

const engine::OperationTable& Marina::Operations() const {
  static const engine::OperationTable table{
      {"onAdMarinaEventReceived", &Marina::onAdMarinaEventReceived},
  };
  return table;
}
