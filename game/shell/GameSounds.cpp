#include "game/shell/GameSounds.h"

#include "engine/core/GameObject.h"
#include "game/data/Coins.h"
#include "game/data/PrefKeys.h"

void GameSounds::Awake() {
  SetPaymentListener([self = engine::Ref<GameSounds>(this)](int) {
    if (GameSounds* sounds = self.Get()) sounds->PlayCoin();
  });
}

void GameSounds::Start() {
  gameObject().DontDestroyOnLoad();
  if (engine::AudioSource* source = music.Get()) {
    source->loop = true;
    source->Play();
  }
}

void GameSounds::Update() {
  if (engine::AudioSource* source = music.Get()) source->mute = prefs::Has(prefs::kMusic) && prefs::Get(prefs::kMusic) == 0;
}

void GameSounds::OnDestroy() { SetPaymentListener({}); }

void GameSounds::PlayCoin() {
  if (engine::AudioSource* source = coin.Get()) source->Play();
}
