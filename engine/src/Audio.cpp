/*
 * Playback state is kept here and mirrored to the runtime's audio backend: a source records
 * whether it plays or is paused and tells the backend of each change, while the listener's volume
 * and pause live in one shared static.
 */
#include "engine/Audio.h"

#include "engine/Runtime.h"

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

// The backend was handed this object by reference, so a source still playing, even a paused one,
// is stopped before it goes.
AudioSource::~AudioSource() {
  if (playing) Runtime::Get().backend().StopSource(*this);
}

void AudioSource::Play() {
  if (!clip) return;
  // Playing again restarts the clip: the old playback ends first, then the flags and the time
  // start afresh.
  if (playing) Runtime::Get().backend().StopSource(*this);
  playing = true;
  paused = false;
  playedSeconds = 0.0f;
  Runtime::Get().backend().PlaySource(*this);
}

void AudioSource::Stop() {
  if (!playing) return;
  Runtime::Get().backend().StopSource(*this);
  playing = false;
  paused = false;
  playedSeconds = 0.0f;
}

// A paused source keeps `playing` true, which is how UnPause tells it from a stopped one.
void AudioSource::Pause() {
  if (!playing || paused) return;
  paused = true;
  Runtime::Get().backend().PauseSource(*this, true);
}

void AudioSource::UnPause() {
  if (!playing || !paused) return;
  paused = false;
  Runtime::Get().backend().PauseSource(*this, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot || mute) return;
  // A one-shot plays over whatever the source plays; the source's own state is kept.
  Runtime::Get().backend().PlayOneShot(std::move(oneShot), volume * volumeScale);
}

bool AudioSource::isPlaying() const { return playing && !paused; }
float AudioSource::time() const { return playedSeconds; }

// OnDisable stops the source, so enabling it again starts the clip from the beginning.
void AudioSource::OnEnable() {
  if (playOnAwake && !playing) Play();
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
