#include "game/shell/MusicManager.h"

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "game/data/PrefKeys.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void MusicManager::Awake() {
  if (!prefs::Has(prefs::kMusic)) prefs::Set(prefs::kMusic, 1);
}

void MusicManager::Update() {
  const int music = prefs::Get(prefs::kMusic);
  if (music == 1) {
    engine::AudioListener::SetVolume(1.0f);
    Show(music_on, true);
    Show(music_off, false);
  } else if (music == 0) {
    engine::AudioListener::SetVolume(0.0f);
    Show(music_on, false);
    Show(music_off, true);
  }
}

void MusicManager::setMusic(int num) { prefs::Set(prefs::kMusic, num); }

const engine::OperationTable& MusicManager::Operations() const {
  static const engine::OperationTable table{
      {"setMusic", &MusicManager::setMusic},
  };
  return table;
}
