/*
 * Keeps the play state of each audio source and the global listener settings, and tells the
 * backend about each change. The backend advances the played time on the same state and may end
 * playback itself, so the methods check that state before acting.
 */
#include "engine/audio/Audio.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
struct ListenerState {
  float volume = 1.0f;
  bool paused = false;
};
ListenerState& L() {
  static ListenerState state;
  return state;
}
}  // namespace

// The backend may hold a pointer to this source, so it must let go before the memory does.
AudioSource::~AudioSource() {
  if (playback_.playing) Runtime::Get().backend().StopSource(*this);
}

void AudioSource::Play() {
  if (!clip) return;
  // Playing again restarts from the beginning. The old playback is stopped first, and the state is
  // reset before the backend sees the source.
  if (playback_.playing) Runtime::Get().backend().StopSource(*this);
  playback_.playing = true;
  playback_.paused = false;
  playback_.playedSeconds = 0.0f;
  Runtime::Get().backend().PlaySource(*this);
}

void AudioSource::Stop() {
  if (!playback_.playing) return;
  Runtime::Get().backend().StopSource(*this);
  playback_.playing = false;
  playback_.paused = false;
  playback_.playedSeconds = 0.0f;
}

void AudioSource::Pause() {
  // Pausing a stopped or already paused source does nothing, so the backend hears only real
  // changes.
  if (!playback_.playing || playback_.paused) return;
  playback_.paused = true;
  Runtime::Get().backend().PauseSource(*this, true);
}

void AudioSource::UnPause() {
  if (!playback_.playing || !playback_.paused) return;
  playback_.paused = false;
  Runtime::Get().backend().PauseSource(*this, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot || mute) return;
  // A one-shot plays over whatever the source plays; the source's own state is kept.
  Runtime::Get().backend().PlayOneShot(std::move(oneShot), volume * volumeScale);
}

bool AudioSource::isPlaying() const { return playback_.playing && !playback_.paused; }
float AudioSource::time() const { return playback_.playedSeconds; }

// Applies at each enabling, not just the first; as OnDisable stops the source, it then starts from
// zero.
void AudioSource::OnEnable() {
  if (playOnAwake && !playback_.playing) Play();
}

void AudioSource::OnDisable() { Stop(); }

float AudioListener::volume() { return L().volume; }
void AudioListener::SetVolume(float v) {
  L().volume = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  Runtime::Get().backend().SetListenerVolume(L().volume);
}
bool AudioListener::pause() { return L().paused; }
void AudioListener::SetPause(bool paused) {
  L().paused = paused;
  Runtime::Get().backend().SetListenerPaused(paused);
}
void AudioListener::Reset() { L() = ListenerState{}; }

}  // namespace engine
