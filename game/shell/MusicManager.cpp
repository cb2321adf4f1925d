/*
 * Polls the stored music switch every frame and applies it to the listener and two indicator
 * objects, so setMusic only has to store a number.
 */
#include "game/shell/MusicManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "game/data/PrefKeys.h"
#include "game/interface/ShowIfSet.h"

void MusicManager::Awake() {
  // Without a stored value the switch starts as on.
  if (!prefs::Has(prefs::kMusic)) prefs::Set(prefs::kMusic, 1);
}

void MusicManager::Update() {
  const int music = prefs::Get(prefs::kMusic);
  // A value other than 1 or 0 changes nothing: the volume and both objects stay as last set.
  if (music == 1) {
    engine::AudioListener::SetVolume(1.0f);
    ShowIfSet(music_on, true);
    ShowIfSet(music_off, false);
  } else if (music == 0) {
    engine::AudioListener::SetVolume(0.0f);
    ShowIfSet(music_on, false);
    ShowIfSet(music_off, true);
  }
}

void MusicManager::setMusic(int num) { prefs::Set(prefs::kMusic, num); }

const engine::OperationTable& MusicManager::Operations() const {
  static const engine::OperationTable table{
      {"setMusic", &MusicManager::setMusic},
  };
  return table;
}
