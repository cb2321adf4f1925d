#pragma once
// The game's sounds, synthesized: a click, a wet squish for dragging, a coin chime and about a
// minute of music in four sections that loops without a seam. 16-bit mono PCM.
//
// Every clip peaks at the same level, 1 dB under full scale, so no sample is ever cut flat;
// how loud each sits against the others is its sources' volume (the k...Volume below).

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"

namespace art {

inline constexpr int kSoundRate = 22050;
// The largest sample of every clip: 32767 times -1 dBFS (10^(-1/20)), rounded down.
inline constexpr int kClipPeak = 29203;

// Source volumes that keep the sounds in balance (the clips all peak alike).
inline constexpr float kClickVolume = 1.0f;
inline constexpr float kSquishVolume = 0.68f;
inline constexpr float kCoinVolume = 0.55f;
// Under the click and squish sounds.
inline constexpr float kMusicVolume = 0.2f;

std::shared_ptr<engine::AudioClip> MakeClickSound();
std::shared_ptr<engine::AudioClip> MakeSquishSound();
std::shared_ptr<engine::AudioClip> MakeCoinSound();

// ---- The music: 120 beats a minute, four beats a bar, four sections of eight bars (64 s).
// Each section has its own melody, bass line and beat:
//   0 stroll   bell melody, bass on the half bar, a shaker, plucked arpeggios
//   1 bounce   plucked off-beat melody, octave-jumping bass, kick, clap and hats
//   2 float    long high marimba notes over held chords, bass root and fifth, a half-time beat
//   3 sparkle  the first melody an octave up and varied, a walking bass, the full beat and a
//              hat fill into the start again
inline constexpr int kMusicBeatsPerMinute = 120;
inline constexpr int kMusicBeatsPerBar = 4;
inline constexpr int kMusicSections = 4;
inline constexpr int kMusicBarsPerSection = 8;
inline constexpr int kMusicBars = kMusicSections * kMusicBarsPerSection;
inline constexpr float kMusicSecondsPerBeat = 60.0f / kMusicBeatsPerMinute;
inline constexpr float kMusicSeconds = kMusicBars * kMusicBeatsPerBar * kMusicSecondsPerBeat;

enum class MusicPart { Melody, Chords, Bass, Kick, Clap, Hat, Shaker, Rim };

// One note of the score. `pitch` is a MIDI note number (69 = A4, 440 Hz); the drums have none.
struct MusicNote {
  MusicPart part;
  float beat;      // from the start of the piece
  float beats;     // how long it is held
  int pitch;
  float velocity;  // 0..1
};

// Every note of the piece in the order written, the same on every call.
const std::vector<MusicNote>& MusicScore();
// The section a beat of the piece falls in.
int MusicSectionOf(float beat);

// The music is made in pieces that may run on any threads at once and are joined at the end:
// piece k holds the notes that start in its bars, with the tails that ring on after them.
inline constexpr int kMusicPieces = 8;
struct MusicPiece {
  int firstSample = 0;
  std::vector<float> mix;
};
MusicPiece MakeMusicPiece(int piece);
// Lays the pieces over one another (the tails past the end wrap to the start) and levels the
// whole at the clips' peak.
std::shared_ptr<engine::AudioClip> JoinMusic(const std::vector<MusicPiece>& pieces);
// All the pieces here, one after another, then joined.
std::shared_ptr<engine::AudioClip> MakeMusic();

}  // namespace art
