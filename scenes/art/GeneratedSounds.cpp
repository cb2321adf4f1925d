#include "scenes/art/GeneratedSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "scenes/art/Painter.h"

namespace art {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kTableSize = 2048;

// A sine table: the music loop needs a few hundred thousand sines and start-up must stay fast.
const std::array<float, kTableSize>& SineTable() {
  static const std::array<float, kTableSize> table = [] {
    std::array<float, kTableSize> t{};
    for (int i = 0; i < kTableSize; ++i) t[i] = std::sin(kTwoPi * i / kTableSize);
    return t;
  }();
  return table;
}

const float* const kSine = SineTable().data();

// Phase in turns, never negative: the table index wraps by masking, no floor needed.
float Sine(float phase) { return kSine[static_cast<unsigned>(phase * kTableSize) & (kTableSize - 1)]; }

std::shared_ptr<engine::AudioClip> ToClip(const char* name, const std::vector<float>& mix, float gain) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->frequency = kSoundRate;
  clip->channels = 1;
  clip->samples.resize(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i)
    clip->samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0f, 1.0f) * 32000.0f));
  return clip;
}

// A soft bell-like note added at `start` seconds; wraps around the buffer end when `wrap`.
void AddNote(std::vector<float>& out, float start, float freq, float length, float amp, bool wrap) {
  const int begin = static_cast<int>(start * kSoundRate);
  const int count = static_cast<int>(length * kSoundRate);
  const int n = static_cast<int>(out.size());
  const float attack = 0.008f * kSoundRate;
  // Phases in turns, one per partial; the decay is a constant factor per sample.
  float p1 = 0.0f, p2 = 0.0f, p3 = 0.0f;
  const float step = freq / kSoundRate;
  const float decay = std::exp(-5.5f / (length * kSoundRate));
  float env = 1.0f;
  for (int i = 0; i < count; ++i) {
    int at = begin + i;
    if (at >= n) {
      if (!wrap) break;
      at %= n;
    }
    const float v = Sine(p1) + 0.25f * Sine(p2) + 0.08f * Sine(p3);
    out[at] += v * env * std::min(1.0f, i / attack) * amp;
    env *= decay;
    p1 += step;
    p2 += 2.0f * step;
    p3 += 3.0f * step;
    if (p1 >= 1.0f) p1 -= 1.0f;
    if (p2 >= 1.0f) p2 -= 1.0f;
    if (p3 >= 1.0f) p3 -= 1.0f;
  }
}

}  // namespace

std::shared_ptr<engine::AudioClip> MakeClickSound() {
  std::vector<float> mix(static_cast<std::size_t>(0.045f * kSoundRate));
  Rng rng(7);
  float phase = 0.0f;
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const float t = static_cast<float>(i) / kSoundRate;
    phase += (1900.0f - 6000.0f * t) / kSoundRate;
    const float noise = rng.Uniform(-1.0f, 1.0f) * std::exp(-t * 400.0f);
    mix[i] = (Sine(phase) * 0.8f + noise * 0.5f) * std::exp(-t * 110.0f);
  }
  return ToClip("click", mix, 0.9f);
}

std::shared_ptr<engine::AudioClip> MakeSquishSound() {
  const float length = 0.28f;
  std::vector<float> mix(static_cast<std::size_t>(length * kSoundRate));
  Rng rng(11);
  float phase = 0.0f, low = 0.0f, band = 0.0f;
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const float t = static_cast<float>(i) / kSoundRate;
    // A falling, wobbling low tone for the body and filtered noise for the wetness.
    const float freq = 210.0f - 260.0f * t + 25.0f * Sine(t * 23.0f);
    phase += freq / kSoundRate;
    const float noise = rng.Uniform(-1.0f, 1.0f);
    const float cutoff = 0.08f + 0.1f * (0.5f + 0.5f * Sine(t * 31.0f));
    low += cutoff * (noise - low);
    band += 0.3f * (low - band);
    const float env = std::min(1.0f, t / 0.012f) * std::exp(-t * 9.0f);
    mix[i] = (0.7f * Sine(phase) + 1.6f * (low - band)) * env;
  }
  return ToClip("squish", mix, 0.8f);
}

std::shared_ptr<engine::AudioClip> MakeCoinSound() {
  std::vector<float> mix(static_cast<std::size_t>(0.55f * kSoundRate), 0.0f);
  AddNote(mix, 0.0f, 987.77f, 0.12f, 0.45f, false);  // B5
  AddNote(mix, 0.075f, 1318.51f, 0.45f, 0.55f, false);  // E6
  return ToClip("coin", mix, 0.9f);
}

std::shared_ptr<engine::AudioClip> MakeMusicLoop() {
  // Two bars at 120 beats a minute: C, A minor, F, G, a plucked arpeggio over soft bass.
  const float beat = 0.5f;
  std::vector<float> mix(static_cast<std::size_t>(8 * beat * kSoundRate), 0.0f);
  const float chords[4][3] = {{261.63f, 329.63f, 392.0f},
                              {220.0f, 261.63f, 329.63f},
                              {174.61f, 220.0f, 261.63f},
                              {196.0f, 246.94f, 293.66f}};
  const float bass[4] = {65.41f, 55.0f, 43.65f, 49.0f};
  const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
  for (int c = 0; c < 4; ++c) {
    const float chordStart = c * 2 * beat;
    AddNote(mix, chordStart, bass[c] * 2.0f, 1.1f, 0.35f, true);
    for (int s = 0; s < 4; ++s) {
      const int tone = pattern[(c * 4 + s) % 8];
      const float octave = s == 3 ? 2.0f : 1.0f;
      AddNote(mix, chordStart + s * beat * 0.5f, chords[c][tone] * octave, 0.6f, 0.22f, true);
    }
  }
  auto clip = ToClip("music", mix, 0.7f);
  return clip;
}

}  // namespace art
