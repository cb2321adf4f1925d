#pragma once
// The backends' side of an audio source: the playback state they keep on it.

#include "engine/audio/Audio.h"

namespace engine::internal {

struct AudioPlayback {
  static auto& Of(AudioSource& source) { return source.playback_; }
  static const auto& Of(const AudioSource& source) { return source.playback_; }
};

}  // namespace engine::internal
