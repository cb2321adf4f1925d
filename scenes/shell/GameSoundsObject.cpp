#include "scenes/shell/GameSoundsObject.h"

#include "engine/audio/Audio.h"
#include "engine/assets/Resources.h"
#include "game/shell/GameSounds.h"
#include "scenes/art/GeneratedSounds.h"

namespace scenes {

void EnsureGameSounds(engine::Scene& scene) {
  if (engine::FindObjectOfType<GameSounds>()) return;
  engine::GameObject* object = scene.CreateObject("Game Sounds");
  auto* music = object->AddComponent<engine::AudioSource>();
  // Made beside the first frames: it may not be there yet, and then starts when it is.
  music->clip = engine::Resources::LoadClip("music");
  music->volume = art::kMusicVolume;
  auto* coin = object->AddComponent<engine::AudioSource>();
  coin->clip = engine::Resources::LoadClip("coin");
  coin->volume = art::kCoinVolume;
  auto* sounds = object->AddComponent<GameSounds>();
  sounds->music = music;
  sounds->musicClip = "music";
  sounds->coin = coin;
}

}  // namespace scenes
