// The headless backend: no window and no sound device. Sounds play in time only, so that
// "is playing" answers as it would with a speaker.
#include <algorithm>
#include <vector>

#include "audio/AudioPlayback.h"

#include "engine/audio/Audio.h"
#include "engine/core/Backend.h"
#include "engine/core/Application.h"

namespace engine {
namespace {

class NullBackend final : public Backend {
 public:
  // With no window to report a size, the given one becomes the screen size.
  NullBackend(int width, int height) { Screen::SetSize(width, height); }

  std::string name() const override { return "null"; }
  bool PumpEvents() override { return true; }
  void Render() override {}
  bool ReadPixels(Texture2D&) override { return false; }
  void Present() override {}
  bool hasRenderer() const override { return false; }

  void PlaySource(AudioSource& source) override {
    // A source listed twice would have its time advanced twice per update.
    if (std::find(playing_.begin(), playing_.end(), &source) == playing_.end()) playing_.push_back(&source);
  }
  void StopSource(AudioSource& source) override { std::erase(playing_, &source); }
  // Nothing to do: UpdateAudio reads the paused flag on the source itself.
  void PauseSource(AudioSource&, bool) override {}
  void SetListenerVolume(float) override {}
  void SetListenerPaused(bool paused) override { listenerPaused_ = paused; }

  void UpdateAudio(float dt) override {
    // A paused listener freezes the time of every source without touching their own flags.
    if (listenerPaused_) return;
    for (std::size_t i = 0; i < playing_.size();) {
      AudioSource* source = playing_[i];
      auto& s = internal::AudioPlayback::Of(*source);
      if (s.paused) {
        ++i;
        continue;
      }
      s.playedSeconds += dt;
      // A source without a clip has length 0 and ends at its first unpaused update. The length
      // check below also keeps a looping one from subtracting zero forever.
      float length = source->clip ? source->clip->length() : 0.0f;
      if (s.playedSeconds >= length) {
        // The remainder is kept when looping: length 2, at 1.5 plus a step of 1, gives 2.5 and
        // continues at 0.5.
        if (source->loop && length > 0.0f) {
          while (s.playedSeconds >= length) s.playedSeconds -= length;
        } else {
          s.playing = false;
          s.playedSeconds = 0.0f;
          // Erasing moves the next source into this index, so i must not advance.
          playing_.erase(playing_.begin() + static_cast<long>(i));
          continue;
        }
      }
      ++i;
    }
  }

 private:
  // Plain pointers, not owned. The AudioSource destructor calls StopSource while playing, which
  // removes the entry.
  std::vector<AudioSource*> playing_;
  bool listenerPaused_ = false;
};

}  // namespace

std::unique_ptr<Backend> CreateNullBackend(int width, int height) {
  return std::make_unique<NullBackend>(width, height);
}

}  // namespace engine
