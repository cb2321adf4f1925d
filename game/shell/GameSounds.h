#pragma once
// The sounds that belong to no scene: the background music loop and the coin sound of every
// payment. Its object survives scene loads; the listener volume (the sound switch) governs
// both, and "music" 0 silences the music.

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameSounds : public engine::Component {
 public:
  // Loops while the game runs.
  engine::Ref<engine::AudioSource> music;
  // The music's clip by name, when it may come a few frames after the start (it is made
  // beside them): the music starts once the resources have it.
  std::string musicClip;
  // Played once per payment.
  engine::Ref<engine::AudioSource> coin;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The coin sound (the payment listener calls it).
  void PlayCoin();
};
