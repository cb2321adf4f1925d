#pragma once
// The game's sounds, synthesized: a click, a wet squish for dragging, a coin chime and a
// short music loop that repeats without a seam. 16-bit mono PCM.

#include <memory>

#include "engine/audio/Audio.h"

namespace art {

inline constexpr int kSoundRate = 22050;

std::shared_ptr<engine::AudioClip> MakeClickSound();
std::shared_ptr<engine::AudioClip> MakeSquishSound();
std::shared_ptr<engine::AudioClip> MakeCoinSound();
std::shared_ptr<engine::AudioClip> MakeMusicLoop();

}  // namespace art
