/*
 * Plays audio sources and one-shot clips through SDL_mixer, and keeps each source's play time on a
 * clock of its own, so that sounds begin and end on time even where nothing can be heard. Playing
 * a source makes a voice that ties it to its clip and to a mixer channel, or to channel -1 when
 * there is none. The per-frame update advances those clocks, ends or wraps voices and refreshes
 * volumes. Clips are converted once into mixer chunks, shared by voices and one-shots and freed
 * some time after the clip itself is gone.
 */
#include "backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/AudioPlayback.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Upper limit of sounds mixed at once. When no channel is free the mixer gives -1, and a source
// then runs silently while a one-shot is dropped.
constexpr int kMixChannels = 32;
// The mixer works in the format the game's clips are made in (22050 Hz mono), so that none is
// converted when it first plays: a minute of music took some 60 ms to convert to 44.1 kHz
// stereo, in the frame it started. SDL converts the mix for the device as it plays (no
// change of format is allowed, so the mixer's stays this one). A clip in another format is
// converted once, as before.
constexpr int kMixRate = 22050;
constexpr int kMixChannelsOut = 1;
constexpr int kMixBufferSamples = 512;  // about 23 ms

// On failure the audio subsystem is shut down again, because SDL picks its driver when the
// subsystem starts: a second try can then use another one. On success Close() owes the matching
// shutdown.
bool TryOpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, kMixChannelsOut, kMixBufferSamples, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// Low byte first whatever the host's byte order: 0x1234 is written as 0x34, 0x12.
void PutLe16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// The clip as a little WAV file in memory: the mixer then converts it to the device format
// (rate and channels) itself.
std::vector<std::uint8_t> ClipAsWav(const AudioClip& clip) {
  // Two bytes per 16-bit sample. One second of mono at 22050 Hz gives 44100 data bytes, and 44136
  // in the RIFF size field below, which leaves out its own first 8 bytes of the 44-byte header.
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  const std::uint16_t channels = static_cast<std::uint16_t>(clip.channels);
  const std::uint32_t rate = static_cast<std::uint32_t>(clip.frequency);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLe32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe32(out, 16);
  PutLe16(out, 1);  // PCM
  PutLe16(out, channels);
  PutLe32(out, rate);
  PutLe32(out, rate * channels * 2);
  PutLe16(out, static_cast<std::uint16_t>(channels * 2));
  PutLe16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe32(out, dataBytes);
  for (std::int16_t s : clip.samples) PutLe16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace

SdlAudio::~SdlAudio() { Close(); }

void SdlAudio::Open() {
  if (open_) return;
  if (!TryOpenDevice()) {
    // Copied now, since the second attempt may overwrite SDL's error text.
    const std::string reason = SDL_GetError();
    // SDL does not fall back by itself: headless machines and CI have no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!TryOpenDevice()) {
      Log::Warning("Audio: no sound device (" + reason + ") and the dummy driver failed too (" +
                   std::string(SDL_GetError()) + "); sounds play in time only");
      return;
    }
    Log::Message("Audio: no sound device (" + reason + "), playing through SDL's dummy driver");
  }
  Mix_AllocateChannels(kMixChannels);
  open_ = true;
}

// Order matters: channels are halted before the chunks they read are freed, and the chunks go
// before the mixer closes.
void SdlAudio::Close() {
  voices_.clear();
  if (open_) Mix_HaltChannel(-1);
  for (auto& [key, entry] : chunks_)
    if (entry.chunk) Mix_FreeChunk(entry.chunk);
  chunks_.clear();
  if (open_) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
  }
}

// The chunk stays owned by chunks_; callers only borrow it. Null means that nothing can be heard:
// no device, no usable samples, or more than two channels.
Mix_Chunk* SdlAudio::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
  if (!open_ || !clip || clip->samples.empty() || clip->frequency <= 0 || clip->channels <= 0 ||
      clip->channels > 2)
    return nullptr;
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end()) {
    // Same address, but a new clip or new samples: convert again.
    if (it->second.clip.lock() == clip && it->second.samples == clip->samples.size()) return it->second.chunk;
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    chunks_.erase(it);
  }
  const std::vector<std::uint8_t> wav = ClipAsWav(*clip);
  // The final 1 lets the mixer close the stream. The WAV bytes are needed only during this call,
  // as the chunk holds its own converted samples.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) {
    Log::Warning("Audio: clip " + clip->name + " could not be prepared: " + std::string(Mix_GetError()));
    return nullptr;
  }
  chunks_[clip.get()] = ChunkEntry{clip, clip->samples.size(), chunk};
  return chunk;
}

// Both tests are needed: the raw address alone could match a new source made where a destroyed one
// used to be. The pointer holds only until voices_ changes.
SdlAudio::Voice* SdlAudio::FindVoice(const AudioSource& source) {
  for (auto& v : voices_)
    if (v.raw == &source && v.source.Get() == &source) return &v;
  return nullptr;
}

bool SdlAudio::EndVoiceOf(const AudioSource& source) {
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].raw == &source) {
      EndVoice(i);
      return true;
    }
  return false;
}

// A channel whose sound has ended can be handed out again while its old voice is still listed.
// Without this, ending or adjusting the old voice would act on the new sound. Call it before the
// new voice joins voices_, or that one loses its channel too.
void SdlAudio::TakeChannelFromVoices(int channel) {
  for (auto& other : voices_)
    if (other.channel == channel) other.channel = -1;
}

// Source volume 0.5 under listener volume 0.5 gives 0.25, which is 32 of the mixer's 128 steps. A
// muted or vanished source gives 0.
void SdlAudio::ApplyVolume(const Voice& voice) const {
  if (voice.channel < 0) return;
  const AudioSource* s = voice.source.Get();
  float v = s ? (s->mute ? 0.0f : s->volume) : 0.0f;
  v = std::clamp(v * listenerVolume_, 0.0f, 1.0f);
  Mix_Volume(voice.channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

// Later voices move down one place, so a loop over voices_ must look at the same index again
// afterwards.
void SdlAudio::EndVoice(std::size_t index) {
  Voice& v = voices_[index];
  if (open_ && v.channel >= 0) Mix_HaltChannel(v.channel);
  if (AudioSource* source = v.source.Get()) {
    auto& s = internal::AudioPlayback::Of(*source);
    s.playing = false;
    s.paused = false;
    s.playedSeconds = 0.0f;
    s.voice = -1;
  }
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SdlAudio::Play(AudioSource& source) {
  auto& state = internal::AudioPlayback::Of(source);
  // Playing again restarts from the beginning, as a fresh Play does.
  EndVoiceOf(source);
  state.playedSeconds = 0.0f;
  state.paused = false;
  if (!source.clip || source.clip->length() <= 0.0f) {
    state.playing = false;
    state.voice = -1;
    return;
  }
  Voice voice;
  voice.source = Ref<AudioSource>(&source);
  voice.raw = &source;
  voice.clip = source.clip;
  // Without a chunk or a free channel the voice is still added with channel -1, and Update() ends
  // it after the clip's length as usual.
  if (Mix_Chunk* chunk = ChunkFor(source.clip)) {
    voice.channel = Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0);
    if (voice.channel >= 0) {
      TakeChannelFromVoices(voice.channel);
      if (listenerPaused_) Mix_Pause(voice.channel);
    }
  }
  state.playing = true;
  state.voice = voice.channel;
  voices_.push_back(voice);
  ApplyVolume(voices_.back());
}

void SdlAudio::Stop(AudioSource& source) {
  auto& state = internal::AudioPlayback::Of(source);
  if (EndVoiceOf(source)) return;
  state.playing = false;
  state.paused = false;
  state.voice = -1;
}

void SdlAudio::Pause(AudioSource& source, bool paused) {
  auto& state = internal::AudioPlayback::Of(source);
  Voice* v = FindVoice(source);
  if (!v) return;
  // Recorded even without a channel, because Update() stops the source's clock by this flag.
  state.paused = paused;
  if (!open_ || v->channel < 0) return;
  if (paused)
    Mix_Pause(v->channel);
  else if (!listenerPaused_)
    Mix_Resume(v->channel);
}

void SdlAudio::SetListenerVolume(float volume) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  for (const auto& v : voices_) ApplyVolume(v);
}

void SdlAudio::SetListenerPaused(bool paused) {
  // Set before the device check, since the clocks in Update() obey it without a device too.
  listenerPaused_ = paused;
  if (!open_) return;
  for (const auto& v : voices_) {
    if (v.channel < 0) continue;
    const AudioSource* s = v.source.Get();
    if (paused)
      Mix_Pause(v.channel);
    else if (s && !internal::AudioPlayback::Of(*s).paused)
      Mix_Resume(v.channel);
  }
}

void SdlAudio::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume) {
  if (!open_ || !clip || clip->length() <= 0.0f) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) return;
  TakeChannelFromVoices(channel);
  float v = std::clamp(volume * listenerVolume_, 0.0f, 1.0f);
  // A mixer channel keeps the volume of its previous sound, so it is set for each new one.
  Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
  if (listenerPaused_) Mix_Pause(channel);
  // Holding the clip keeps it from expiring, so DropExpiredChunks() leaves its chunk alone while
  // it sounds.
  oneShots_.emplace_back(channel, std::move(clip));
}

void SdlAudio::Update(float unscaledDt) {
  std::erase_if(oneShots_, [this](const auto& shot) { return !open_ || !Mix_Playing(shot.first); });
  for (std::size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    AudioSource* source = v.source.Get();
    if (!source || !internal::AudioPlayback::Of(*source).playing) {
      // The source went away or was stopped behind our back: free its channel.
      if (open_ && v.channel >= 0) Mix_HaltChannel(v.channel);
      if (source) internal::AudioPlayback::Of(*source).voice = -1;
      voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    auto& s = internal::AudioPlayback::Of(*source);
    if (!s.paused && !listenerPaused_) {
      const float length = v.clip->length();
      s.playedSeconds += unscaledDt;
      if (s.playedSeconds >= length) {
        if (source->loop && length > 0.0f) {
          // Keeps the overshoot: 2.2 s into a 2 s loop becomes 0.2 s.
          s.playedSeconds = std::fmod(s.playedSeconds, length);
        } else {
          EndVoice(i);
          continue;
        }
      }
    }
    // Repeated on each update so that changes to a source's volume or mute are heard while it
    // plays.
    ApplyVolume(v);
    ++i;
  }
  if (++updatesSincePurge_ >= 600) {
    updatesSincePurge_ = 0;
    DropExpiredChunks();
  }
}

void SdlAudio::DropExpiredChunks() {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    bool inUse = false;
    for (const auto& v : voices_)
      if (v.clip.get() == it->first) inUse = true;
    if (!inUse && it->second.clip.expired()) {
      if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
