#pragma once
// Sound: clips of 16-bit PCM, sources that play them, and the global listener.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

namespace internal {
struct AudioPlayback;
}

struct AudioClip {
  std::string name;
  int frequency = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;  // interleaved
  float length() const {
    return frequency > 0 && channels > 0 ? static_cast<float>(samples.size()) / (frequency * channels) : 0.0f;
  }
};

class AudioSource : public Component {
 public:
  ~AudioSource() override;
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct internal::AudioPlayback;
  // What the backend keeps on the source while it plays.
  struct Playback {
    int voice = -1;
    float playedSeconds = 0.0f;
    bool playing = false;
    bool paused = false;
  };
  Playback playback_;
};

class AudioListener {
 public:
  // 0..1, multiplies every source.
  static float volume();
  static void SetVolume(float volume);
  // Pauses and resumes every source.
  static bool pause();
  static void SetPause(bool paused);
  static void Reset();
};

}  // namespace engine
