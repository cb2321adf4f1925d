#pragma once
// Sound through SDL2_mixer: one mixer channel per playing source, clips converted once to
// mixer chunks. Playback state (isPlaying, time) is kept here in real seconds, the same way
// the null backend keeps it, so game logic behaves alike with and without a sound device.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

struct Mix_Chunk;

namespace engine {

class SdlAudio {
 public:
  SdlAudio() = default;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio();

  // Opens the sound device, falling back to SDL's dummy driver when none opens.
  void Open();
  void Close();
  bool deviceOpen() const { return open_; }

  void Play(AudioSource& source);
  void Stop(AudioSource& source);
  void Pause(AudioSource& source, bool paused);
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume);
  void SetListenerVolume(float volume);
  void SetListenerPaused(bool paused);
  void Update(float unscaledDt);

 private:
  struct Voice {
    Ref<AudioSource> source;
    AudioSource* raw = nullptr;  // identity only, never dereferenced once the source is gone
    std::shared_ptr<AudioClip> clip;
    int channel = -1;
  };
  struct ChunkEntry {
    std::weak_ptr<AudioClip> clip;
    std::size_t samples = 0;
    Mix_Chunk* chunk = nullptr;
  };

  Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
  Voice* FindVoice(const AudioSource& source);
  void ApplyVolume(const Voice& voice) const;
  void EndVoice(std::size_t index);
  // Ends the voice playing `source`, if any (matched by address, so also one whose source is
  // already gone); false when there is none.
  bool EndVoiceOf(const AudioSource& source);
  // The mixer may hand out a channel whose earlier clip ended on its own: no voice keeps it.
  void TakeChannelFromVoices(int channel);
  void DropExpiredChunks();

  bool open_ = false;
  float listenerVolume_ = 1.0f;
  bool listenerPaused_ = false;
  std::vector<Voice> voices_;
  // One-shots keep their clip alive while their channel plays it.
  std::vector<std::pair<int, std::shared_ptr<AudioClip>>> oneShots_;
  std::unordered_map<const AudioClip*, ChunkEntry> chunks_;
  int updatesSincePurge_ = 0;
};

}  // namespace engine
