/*
 * Synthesises the click, squish, coin and music clips sample by sample into float buffers, which
 * ToClip levels and turns into 16-bit mono. The music starts as a list of notes, written once by
 * WriteScore and shared through MusicScore. MakeMusicPiece renders the notes that start in its own
 * run of bars, through AddTone or AddDrum, and JoinMusic lays the pieces over each other so that
 * ringing tails overlap and the end runs into the start. Random noise comes from fixed seeds, so
 * the output does not depend on the order in which pieces are made.
 */
#include "scenes/art/GeneratedSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "scenes/art/Painter.h"

namespace art {
namespace {

constexpr float kTwoPi = 6.28318530718f;
// Must stay a power of two, because Sine wraps its index by masking with kTableSize - 1. A phase
// of 1.25 gives 2560, which masks to 512, the same entry as a phase of 0.25.
constexpr int kTableSize = 2048;

// A sine table: the music needs some ten million sines and start-up must stay fast.
const std::array<float, kTableSize>& SineTable() {
  static const std::array<float, kTableSize> table = [] {
    std::array<float, kTableSize> t{};
    for (int i = 0; i < kTableSize; ++i) t[i] = std::sin(kTwoPi * i / kTableSize);
    return t;
  }();
  return table;
}

// A plain pointer spares the inner loops the initialisation check of a function-local static. It
// is set while this unit's globals are initialised, so no sound may be made from another unit's
// static initialiser.
const float* const kSine = SineTable().data();

// Phase in turns, never negative: the table index wraps by masking, no floor needed.
float Sine(float phase) { return kSine[static_cast<unsigned>(phase * kTableSize) & (kTableSize - 1)]; }

// Levels `mix` so that its largest sample is the clips' peak, whatever the synthesis gave.
std::shared_ptr<engine::AudioClip> ToClip(const char* name, const std::vector<float>& mix) {
  float peak = 0.0f;
  for (float v : mix) peak = std::max(peak, std::abs(v));
  // A silent or empty mix has a peak of 0 and gets a gain of 0, which avoids the division. A mix
  // peaking at 0.5 gets a gain of twice kClipPeak.
  const float gain = peak > 0.0f ? static_cast<float>(kClipPeak) / peak : 0.0f;
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->frequency = kSoundRate;
  clip->channels = 1;
  clip->samples.resize(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    // Truncated towards zero, so rounding can never carry a sample past the peak.
    const float v = std::clamp(mix[i] * gain, -static_cast<float>(kClipPeak), static_cast<float>(kClipPeak));
    clip->samples[i] = static_cast<std::int16_t>(v);
  }
  return clip;
}

// ---- Instruments.

// A tone of up to three partials: a linear attack, then an exponential decay over the time
// it sounds (its held beats and its release), faded to silence at its very end.
struct Timbre {
  std::array<float, 3> amp;
  // Multiples of the note's frequency, one for each entry of `amp`; a partial with an amp of 0 is
  // silent whatever its ratio.
  std::array<float, 3> ratio;
  float attack;   // seconds
  // Relative to the length, so long and short notes fade to the same level: 5.5 leaves about 0.4
  // percent of the starting level at the end, whether the tone lasts a tenth of a second or two
  // seconds.
  float decay;    // e-folds over the whole sounding time
  float release;  // seconds it rings on after its held length
};

constexpr Timbre kBell{{1.0f, 0.25f, 0.08f}, {1.0f, 2.0f, 3.0f}, 0.008f, 5.5f, 0.45f};
constexpr Timbre kPluck{{1.0f, 0.45f, 0.18f}, {1.0f, 2.0f, 3.0f}, 0.004f, 6.5f, 0.20f};
constexpr Timbre kMarimba{{1.0f, 0.22f, 0.0f}, {1.0f, 4.0f, 1.0f}, 0.003f, 4.0f, 0.60f};
constexpr Timbre kSoftPluck{{1.0f, 0.30f, 0.10f}, {1.0f, 2.0f, 3.0f}, 0.006f, 6.0f, 0.30f};
constexpr Timbre kPad{{1.0f, 0.30f, 0.12f}, {1.0f, 2.0f, 3.0f}, 0.30f, 1.6f, 0.50f};
constexpr Timbre kBass{{1.0f, 0.55f, 0.18f}, {1.0f, 2.0f, 3.0f}, 0.012f, 2.6f, 0.12f};

// Equal temperament in semitones with pitch 69 at 440 Hz: 81 is an octave up at 880 Hz, and 60 is
// about 261.6 Hz.
float Frequency(int pitch) { return 440.0f * std::pow(2.0f, static_cast<float>(pitch - 69) / 12.0f); }

// At least one sample, since AddTone divides by the count.
int SoundingSamples(float seconds) { return std::max(1, static_cast<int>(seconds * kSoundRate)); }

// Adds to what `out` already holds, so tones can overlap; the caller must provide room for `count`
// samples. `count` covers the held time and the release together.
void AddTone(float* out, int count, float freq, float amp, const Timbre& t) {
  // At least one sample, so the division for the rise below stays defined.
  const float attack = std::max(1.0f, t.attack * kSoundRate);
  // The closing fade takes 50 ms, or 30 percent of the tone when that is shorter, so a very short
  // note is not all fade.
  const float fade = std::min(0.05f * kSoundRate, 0.3f * static_cast<float>(count));
  // The factor for one sample: multiplied `count` times it comes to exp(-t.decay), which saves an
  // exponential in each step of the loop.
  const float decay = std::exp(-t.decay / static_cast<float>(count));
  std::array<float, 3> phase{}, step{};
  // The cap keeps a partial below half a turn per sample, the highest frequency the rate can
  // carry. It also means that a single subtraction of 1 is enough to bring the phase back below 1.
  for (int p = 0; p < 3; ++p) step[p] = std::min(freq * t.ratio[p] / kSoundRate, 0.45f);
  float env = amp;
  for (int i = 0; i < count; ++i) {
    float v = 0.0f;
    for (int p = 0; p < 3; ++p) {
      v += t.amp[p] * Sine(phase[p]);
      phase[p] += step[p];
      if (phase[p] >= 1.0f) phase[p] -= 1.0f;
    }
    const float rise = std::min(1.0f, static_cast<float>(i) / attack);
    const float fall = std::min(1.0f, static_cast<float>(count - i) / fade);
    // Rise is 0 on the first sample and fall is close to 0 on the last, so the tone begins and
    // ends without a jump that would be heard as a click.
    out[i] += v * env * rise * fall;
    env *= decay;
  }
}

// The drums: a falling sine for the kick, filtered noise for the rest. Each hit has its own
// noise (seeded by the note), so the piece is the same however its pieces are shared out.
int DrumSamples(MusicPart part) {
  switch (part) {
    case MusicPart::Kick: return SoundingSamples(0.28f);
    case MusicPart::Clap: return SoundingSamples(0.22f);
    case MusicPart::Hat: return SoundingSamples(0.07f);
    case MusicPart::Shaker: return SoundingSamples(0.10f);
    default: return SoundingSamples(0.06f);  // rim
  }
}

// `seed` alone decides the noise, and `count` should come from DrumSamples for the same part. Like
// AddTone, it adds to the buffer.
void AddDrum(float* out, int count, MusicPart part, float amp, std::uint32_t seed) {
  Rng rng(seed);
  float phase = 0.0f, low = 0.0f, lower = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kSoundRate;
    // The last 10 ms ramp down, because the exponential decays have not quite reached zero when
    // the hit is cut off.
    const float fade = std::min(1.0f, static_cast<float>(count - i) / (0.01f * kSoundRate));
    float v = 0.0f;
    switch (part) {
      case MusicPart::Kick: {
        // The pitch starts at 140 Hz and sinks towards 45 Hz; after 0.03 s it is about 80 Hz.
        // Adding the frequency to a running phase keeps the wave continuous while it falls.
        phase += (45.0f + 95.0f * std::exp(-t / 0.03f)) / kSoundRate;
        if (phase >= 1.0f) phase -= 1.0f;
        // The noise dies away within a few milliseconds and gives the kick its attack, while the
        // sine carries the body.
        v = Sine(phase) * std::exp(-t / 0.09f) + 0.3f * rng.Uniform(-1.0f, 1.0f) * std::exp(-t / 0.004f);
        break;
      }
      case MusicPart::Clap: {
        // A band of noise with a second, later burst (two hands are never quite together).
        const float noise = rng.Uniform(-1.0f, 1.0f);
        // Two one-pole low-pass filters in a row; the difference between them keeps the middle
        // band, without the deep rumble or the sharpest hiss.
        low += 0.45f * (noise - low);
        lower += 0.08f * (low - lower);
        const float burst = std::exp(-t / 0.05f) + 0.6f * (t > 0.012f ? std::exp(-(t - 0.012f) / 0.07f) : 0.0f);
        v = 1.6f * (low - lower) * burst;
        break;
      }
      case MusicPart::Hat: {
        const float noise = rng.Uniform(-1.0f, 1.0f);
        low += 0.6f * (noise - low);
        // Taking the low-passed noise away from the noise leaves its high end. The shaker does the
        // same, but swells over 12 ms instead of starting at full level.
        v = (noise - low) * std::exp(-t / 0.015f);
        break;
      }
      case MusicPart::Shaker: {
        const float noise = rng.Uniform(-1.0f, 1.0f);
        low += 0.5f * (noise - low);
        v = (noise - low) * std::min(1.0f, t / 0.012f) * std::exp(-t / 0.03f);
        break;
      }
      default: {  // rim: a short knock
        phase += 820.0f / kSoundRate;
        if (phase >= 1.0f) phase -= 1.0f;
        v = (Sine(phase) + 0.4f * rng.Uniform(-1.0f, 1.0f)) * std::exp(-t / 0.012f);
        break;
      }
    }
    out[i] += v * amp * fade;
  }
}

// Whatever is not melody, chords or bass counts as a drum, so a new tonal part must be added here,
// or it would be rendered by the default rim branch.
bool IsDrum(MusicPart part) { return part != MusicPart::Melody && part != MusicPart::Chords && part != MusicPart::Bass; }

// The instrument of a tonal part in a section.
const Timbre& TimbreOf(MusicPart part, int section) {
  if (part == MusicPart::Bass) return kBass;
  if (part == MusicPart::Chords) return section == 2 ? kPad : kSoftPluck;
  switch (section) {
    case 1: return kPluck;
    case 2: return kMarimba;
    default: return kBell;
  }
}

// How loud each part sits in the mix (a note's velocity scales it).
float PartLevel(MusicPart part) {
  switch (part) {
    case MusicPart::Melody: return 0.55f;
    case MusicPart::Chords: return 0.20f;
    case MusicPart::Bass: return 0.50f;
    case MusicPart::Kick: return 0.70f;
    case MusicPart::Clap: return 0.30f;
    case MusicPart::Hat: return 0.16f;
    case MusicPart::Shaker: return 0.14f;
    case MusicPart::Rim: return 0.22f;
  }
  return 0.0f;
}

// Used both to size a piece's buffer and to render into it, so the two agree and no note writes
// past the end. A drum's length ignores the note's held beats.
int SoundingSamplesOf(const MusicNote& note) {
  if (IsDrum(note.part)) return DrumSamples(note.part);
  const Timbre& t = TimbreOf(note.part, MusicSectionOf(note.beat));
  return SoundingSamples(note.beats * kMusicSecondsPerBeat + t.release);
}

// Rounds from the absolute beat rather than adding up rounded steps, so errors do not pile up and
// a beat falls on the same sample whichever piece asks.
int SampleOfBeat(float beat) { return static_cast<int>(std::lround(beat * kMusicSecondsPerBeat * kSoundRate)); }

// ---- The score.

struct Chord {
  int bass;                 // the root, low
  std::array<int, 3> tones; // the triad around middle C
  // Read only by the walking bass of the last section, to choose a third of 3 or 4 semitones above
  // the root.
  bool minor;
};
constexpr Chord kC{48, {60, 64, 67}, false};
constexpr Chord kAm{45, {57, 60, 64}, true};
constexpr Chord kF{41, {53, 57, 60}, false};
constexpr Chord kG{43, {55, 59, 62}, false};
constexpr Chord kEm{40, {52, 55, 59}, true};
constexpr Chord kDm{38, {50, 53, 57}, true};

using Progression = std::array<Chord, kMusicBarsPerSection>;
constexpr std::array<Progression, kMusicSections> kProgressions = {{
    {kC, kAm, kF, kG, kC, kAm, kF, kG},
    {kAm, kF, kC, kG, kAm, kF, kG, kG},
    {kF, kG, kEm, kAm, kDm, kG, kC, kC},
    {kC, kAm, kF, kG, kC, kAm, kF, kG},
}};

// A melody note within its bar: beat, beats held, pitch.
struct Tune {
  float beat;
  float beats;
  int pitch;
};
using Bar = std::vector<Tune>;

// Each section's melody, bar by bar. Never destroyed, as the score: the music is made on a
// thread of its own that a game quitting meanwhile does not wait for.
const std::array<std::array<Bar, kMusicBarsPerSection>, kMusicSections>& Melodies() {
  static const auto* melodies = new std::array<std::array<Bar, kMusicBarsPerSection>, kMusicSections>{{
      // stroll
      {{{{0, 1, 76}, {1, 1, 79}, {2, 1, 76}, {3, 0.5f, 74}, {3.5f, 0.5f, 72}},
        {{0, 1, 72}, {1, 1, 76}, {2, 2, 69}},
        {{0, 1, 69}, {1, 1, 72}, {2, 1, 77}, {3, 1, 76}},
        {{0, 3, 74}, {3, 1, 71}},
        {{0, 1, 76}, {1, 1, 79}, {2, 1, 84}, {3, 0.5f, 83}, {3.5f, 0.5f, 81}},
        {{0, 1, 79}, {1, 1, 76}, {2, 2, 72}},
        {{0, 1, 77}, {1, 1, 76}, {2, 1, 74}, {3, 1, 72}},
        {{0, 2, 74}, {2, 2, 67}}}},
      // bounce: off the beat
      {{{{0, 0.5f, 69}, {0.5f, 0.5f, 72}, {1.5f, 0.5f, 76}, {2.5f, 0.5f, 74}, {3, 1, 72}},
        {{0, 0.5f, 69}, {0.5f, 0.5f, 72}, {1.5f, 0.5f, 77}, {2.5f, 0.5f, 76}, {3, 1, 72}},
        {{0, 0.5f, 67}, {0.5f, 0.5f, 72}, {1.5f, 0.5f, 76}, {2.5f, 0.5f, 79}, {3, 1, 76}},
        {{0, 1.5f, 74}, {1.5f, 0.5f, 71}, {2, 2, 67}},
        {{0, 0.5f, 76}, {0.5f, 0.5f, 79}, {1.5f, 0.5f, 81}, {2.5f, 0.5f, 79}, {3, 1, 76}},
        {{0, 0.5f, 77}, {0.5f, 0.5f, 76}, {1.5f, 0.5f, 72}, {2.5f, 0.5f, 69}, {3, 1, 72}},
        {{0, 0.5f, 74}, {0.5f, 0.5f, 76}, {1, 0.5f, 77}, {1.5f, 0.5f, 79}, {2, 1, 81}, {3, 1, 83}},
        {{0, 3, 79}}}},
      // float: long and high
      {{{{0, 2, 81}, {2, 2, 84}},
        {{0, 3, 83}, {3, 1, 79}},
        {{0, 2, 79}, {2, 2, 76}},
        {{0, 4, 81}},
        {{0, 2, 77}, {2, 2, 81}},
        {{0, 2, 79}, {2, 1, 77}, {3, 1, 74}},
        {{0, 4, 76}},
        {{0, 2, 72}, {2, 2, 79}}}},
      // sparkle: the stroll's tune, higher and turned
      {{{{0, 0.5f, 84}, {0.5f, 0.5f, 83}, {1, 1, 79}, {2, 1, 76}, {3, 1, 79}},
        {{0, 1, 81}, {1, 1, 76}, {2, 2, 72}},
        {{0, 1, 77}, {1, 0.5f, 81}, {1.5f, 0.5f, 84}, {2, 2, 81}},
        {{0, 1, 79}, {1, 1, 74}, {2, 2, 71}},
        {{0, 1, 88}, {1, 1, 91}, {2, 1, 96}, {3, 0.5f, 95}, {3.5f, 0.5f, 93}},
        {{0, 1, 91}, {1, 1, 93}, {2, 2, 88}},
        {{0, 1, 89}, {1, 1, 88}, {2, 1, 86}, {3, 1, 83}},
        {{0, 2, 86}, {2, 1, 83}, {3, 1, 79}}}},
  }};
  return *melodies;
}

// The order of the notes matters: MakeMusicPiece seeds each drum hit with its index here, so
// adding or removing a note changes the noise of the drums after it. Notes run bar by bar, but
// within a bar they are grouped by part and not sorted by beat.
std::vector<MusicNote> WriteScore() {
  std::vector<MusicNote> score;
  auto add = [&score](MusicPart part, float beat, float beats, int pitch, float velocity) {
    score.push_back({part, beat, beats, pitch, velocity});
  };
  // Length and pitch are placeholders for drums: DrumSamples sets how long a hit sounds, and
  // AddDrum takes no pitch.
  auto drum = [&add](MusicPart part, float beat, float velocity) { add(part, beat, 0.25f, 0, velocity); };
  for (int section = 0; section < kMusicSections; ++section)
    for (int b = 0; b < kMusicBarsPerSection; ++b) {
      const int bar = section * kMusicBarsPerSection + b;
      const float at = static_cast<float>(bar * kMusicBeatsPerBar);
      const Chord& chord = kProgressions[section][b];
      // The bar after a section's last is the first bar of the next section, and the last section
      // wraps to the first because the music loops.
      const Chord& next = b + 1 < kMusicBarsPerSection ? kProgressions[section][b + 1]
                                                       : kProgressions[(section + 1) % kMusicSections][0];

      for (const Tune& n : Melodies()[section][b]) add(MusicPart::Melody, at + n.beat, n.beats, n.pitch, 1.0f);

      switch (section) {
        case 0: {
          // Indices into the chord's three tones, one for each half beat: on the C chord they play
          // 60, 64, 67, 64, 60, 67, 64, 67.
          constexpr int kArp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
          for (int e = 0; e < 8; ++e) add(MusicPart::Chords, at + 0.5f * e, 0.5f, chord.tones[kArp[e]], 0.9f);
          add(MusicPart::Bass, at, 2.0f, chord.bass, 1.0f);
          add(MusicPart::Bass, at + 2.0f, 2.0f, chord.bass, 0.85f);
          for (int e = 0; e < 8; ++e) drum(MusicPart::Shaker, at + 0.5f * e, e % 2 ? 1.0f : 0.6f);
          break;
        }
        case 1: {
          // The whole chord is struck briefly on the second half of each beat, between the beats
          // where kick and clap fall.
          for (int s = 0; s < 4; ++s)
            for (int tone : chord.tones) add(MusicPart::Chords, at + s + 0.5f, 0.25f, tone, 0.8f);
          // Alternates the root with its octave every half beat; 0.45 rather than 0.5 shortens
          // each note a little.
          for (int e = 0; e < 8; ++e) add(MusicPart::Bass, at + 0.5f * e, 0.45f, chord.bass + (e % 2 ? 12 : 0), 0.9f);
          drum(MusicPart::Kick, at, 1.0f);
          drum(MusicPart::Kick, at + 2.0f, 0.9f);
          if (b % 2) drum(MusicPart::Kick, at + 2.5f, 0.6f);
          drum(MusicPart::Clap, at + 1.0f, 1.0f);
          drum(MusicPart::Clap, at + 3.0f, 1.0f);
          for (int e = 0; e < 8; ++e) drum(MusicPart::Hat, at + 0.5f * e, e % 2 ? 1.0f : 0.6f);
          break;
        }
        case 2: {
          // One chord held for four beats and raised an octave; TimbreOf gives this section the
          // slow-rising pad.
          for (int tone : chord.tones) add(MusicPart::Chords, at, 4.0f, tone + 12, 1.0f);
          add(MusicPart::Bass, at, 2.0f, chord.bass, 1.0f);
          add(MusicPart::Bass, at + 2.0f, 2.0f, chord.bass + 7, 0.8f);
          drum(MusicPart::Kick, at, 0.9f);
          drum(MusicPart::Rim, at + 2.0f, 1.0f);
          for (int q = 0; q < 4; ++q) drum(MusicPart::Hat, at + q, 0.5f);
          break;
        }
        default: {
          constexpr int kArp[8] = {0, 1, 2, 1, 2, 1, 0, 1};
          for (int e = 0; e < 8; ++e) add(MusicPart::Chords, at + 0.5f * e, 0.5f, chord.tones[kArp[e]] + 12, 0.8f);
          // Root, third, fifth, then a step into the next bar's root.
          const int third = chord.bass + (chord.minor ? 3 : 4);
          // One semitone from the next root, on the side the bass comes from. From C (48) to A
          // minor (45) the approach is 46, so the bar walks 48, 52, 55, 46. When both roots are
          // equal it comes from a semitone above.
          const int approach = next.bass > chord.bass ? next.bass - 1 : next.bass + 1;
          const int walk[4] = {chord.bass, third, chord.bass + 7, approach};
          for (int q = 0; q < 4; ++q) add(MusicPart::Bass, at + q, 0.9f, walk[q], q == 0 ? 1.0f : 0.8f);
          for (int q = 0; q < 4; ++q) drum(MusicPart::Kick, at + q, q % 2 ? 0.75f : 0.95f);
          drum(MusicPart::Clap, at + 1.0f, 1.0f);
          drum(MusicPart::Clap, at + 3.0f, 1.0f);
          if (b + 1 < kMusicBarsPerSection) {
            for (int q = 0; q < 4; ++q) drum(MusicPart::Hat, at + q + 0.5f, 1.0f);
          } else {
            // A fill of sixteenths, growing, back into the stroll.
            for (int s = 0; s < 16; ++s) drum(MusicPart::Hat, at + 0.25f * s, 0.35f + 0.65f * s / 15.0f);
          }
          break;
        }
      }
    }
  return score;
}

}  // namespace

std::shared_ptr<engine::AudioClip> MakeClickSound() {
  std::vector<float> mix(static_cast<std::size_t>(0.045f * kSoundRate));
  Rng rng(7);
  float phase = 0.0f;
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const float t = static_cast<float>(i) / kSoundRate;
    // The tone slides from 1900 Hz down to about 1630 Hz over the 45 ms. The phase may grow past 1
    // here, since Sine masks the index.
    phase += (1900.0f - 6000.0f * t) / kSoundRate;
    // The noise is also multiplied by the slower envelope on the next line, so it is gone well
    // before the tone and only marks the onset.
    const float noise = rng.Uniform(-1.0f, 1.0f) * std::exp(-t * 400.0f);
    mix[i] = (Sine(phase) * 0.8f + noise * 0.5f) * std::exp(-t * 110.0f);
  }
  return ToClip("click", mix);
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
    // The filter's coefficient swings between 0.08 and 0.18 about 31 times a second, so the noise
    // gets brighter and duller in turn. Subtracting `band` from `low` below removes the lowest
    // part.
    const float cutoff = 0.08f + 0.1f * (0.5f + 0.5f * Sine(t * 31.0f));
    low += cutoff * (noise - low);
    band += 0.3f * (low - band);
    const float env = std::min(1.0f, t / 0.012f) * std::exp(-t * 9.0f);
    mix[i] = (0.7f * Sine(phase) + 1.6f * (low - band)) * env;
  }
  return ToClip("squish", mix);
}

std::shared_ptr<engine::AudioClip> MakeCoinSound() {
  std::vector<float> mix(static_cast<std::size_t>(0.55f * kSoundRate), 0.0f);
  // B5, then E6 over it.
  const int first = SoundingSamples(0.12f), second = SoundingSamples(0.45f), secondAt = SoundingSamples(0.075f);
  Timbre chime = kBell;
  chime.release = 0.0f;
  // The first note lasts until 0.12 s and the second starts at 0.075 s, so they overlap for 45 ms.
  // Both counts are limited to what is left of the buffer.
  AddTone(mix.data(), std::min<int>(first, static_cast<int>(mix.size())), 987.77f, 0.45f, chime);
  AddTone(mix.data() + secondAt, std::min<int>(second, static_cast<int>(mix.size()) - secondAt), 1318.51f, 0.55f,
          chime);
  return ToClip("coin", mix);
}

const std::vector<MusicNote>& MusicScore() {
  // Never destroyed: the music may still be in the making while the game exits.
  static const std::vector<MusicNote>* score = new std::vector<MusicNote>(WriteScore());
  return *score;
}

// The clamp puts a beat at or past the end of the piece in the last section, so the result is a
// valid index for any beat near the ends.
int MusicSectionOf(float beat) {
  const int bar = static_cast<int>(std::floor(beat / kMusicBeatsPerBar));
  return std::clamp(bar / kMusicBarsPerSection, 0, kMusicSections - 1);
}

// Needs nothing from the other pieces and only reads the score, so pieces can be made in any
// order. A note belongs to the piece in which it starts, however long it rings.
MusicPiece MakeMusicPiece(int piece) {
  constexpr int kBarsPerPiece = kMusicBars / kMusicPieces;
  static_assert(kBarsPerPiece * kMusicPieces == kMusicBars, "the pieces share out the bars");
  const float firstBeat = static_cast<float>(piece * kBarsPerPiece * kMusicBeatsPerBar);
  const float endBeat = firstBeat + kBarsPerPiece * kMusicBeatsPerBar;
  MusicPiece out;
  out.firstSample = SampleOfBeat(firstBeat);
  const std::vector<MusicNote>& score = MusicScore();
  // At least the piece's own bars, then extended to the end of the longest tail. Pieces therefore
  // overlap in time, and the mix may be longer than the distance to the next piece.
  int length = SampleOfBeat(endBeat) - out.firstSample;
  for (const MusicNote& n : score)
    if (n.beat >= firstBeat && n.beat < endBeat)
      length = std::max(length, SampleOfBeat(n.beat) - out.firstSample + SoundingSamplesOf(n));
  out.mix.assign(static_cast<std::size_t>(length), 0.0f);
  for (std::size_t i = 0; i < score.size(); ++i) {
    const MusicNote& n = score[i];
    if (n.beat < firstBeat || n.beat >= endBeat) continue;
    // Stays in range because the length above was worked out with the same two functions for the
    // same notes.
    float* at = out.mix.data() + (SampleOfBeat(n.beat) - out.firstSample);
    const float amp = PartLevel(n.part) * n.velocity;
    if (IsDrum(n.part))
      AddDrum(at, SoundingSamplesOf(n), n.part, amp, 9001u + static_cast<std::uint32_t>(i));
    else
      AddTone(at, SoundingSamplesOf(n), Frequency(n.pitch), amp, TimbreOf(n.part, MusicSectionOf(n.beat)));
  }
  return out;
}

// Places each piece by its firstSample, not by its position in the vector. Levelling waits for the
// finished sum, because scaling pieces one by one would give them different gains and make the
// volume jump between them.
std::shared_ptr<engine::AudioClip> JoinMusic(const std::vector<MusicPiece>& pieces) {
  const std::size_t total = static_cast<std::size_t>(SampleOfBeat(static_cast<float>(kMusicBars * kMusicBeatsPerBar)));
  std::vector<float> mix(total, 0.0f);
  for (const MusicPiece& piece : pieces) {
    const auto first = static_cast<std::size_t>(piece.firstSample);
    // The samples that fit before the end of the loop; the rest wrap round. With a total of 1000,
    // a piece of 150 samples starting at 900 has 100 inside, and the other 50 are added to samples
    // 0 to 49.
    const std::size_t inside = std::min(piece.mix.size(), total - std::min(first, total));
    for (std::size_t i = 0; i < inside; ++i) mix[first + i] += piece.mix[i];
    // The tails of the last bars ring on into the first ones.
    for (std::size_t i = inside; i < piece.mix.size(); ++i) mix[(first + i) % total] += piece.mix[i];
  }
  return ToClip("music", mix);
}

// Makes the pieces one after another on the calling thread and keeps them all in memory until they
// are joined.
std::shared_ptr<engine::AudioClip> MakeMusic() {
  std::vector<MusicPiece> pieces;
  for (int p = 0; p < kMusicPieces; ++p) pieces.push_back(MakeMusicPiece(p));
  return JoinMusic(pieces);
}

}  // namespace art
