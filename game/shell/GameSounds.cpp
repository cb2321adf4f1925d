/*
 * Ties the coin sound to payments and keeps the music in line with its stored switch; the payment
 * listener is set in Awake and cleared in OnDestroy.
 */
#include "game/shell/GameSounds.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "game/data/Coins.h"
#include "game/data/PrefKeys.h"

void GameSounds::Awake() {
  // The listener holds a Ref, not a bare pointer, and does nothing when the Ref gives no object.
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
  engine::AudioSource* source = music.Get();
  if (!source) return;
  if (!source->clip && !musicClip.empty()) {
    if (auto clip = engine::Resources::LoadClip(musicClip)) {
      source->clip = std::move(clip);
      source->loop = true;
      source->Play();
    }
  }
  // Read every frame, so a change of the switch is heard at once. A missing key counts as on; only
  // a stored 0 mutes.
  source->mute = prefs::Has(prefs::kMusic) && prefs::Get(prefs::kMusic) == 0;
}

void GameSounds::OnDestroy() { SetPaymentListener({}); }

void GameSounds::PlayCoin() {
  if (engine::AudioSource* source = coin.Get()) source->Play();
}
