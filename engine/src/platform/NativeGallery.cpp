#include "engine/platform/NativeGallery.h"

#include <cstdint>

#include "engine/core/Runtime.h"
#include "engine/render/PictureFile.h"
#include "engine/store/Settings.h"
#include "platform/PictureWorker.h"
#include "platform/PlatformSet.h"

namespace engine {

namespace {

struct GalleryState {
  GalleryTexts texts;
  NativeGallery::PickedCallback onPicked;
  NativeGallery::ErrorCallback onError;
  int maxSize = 0;
  bool pending = false;
  bool decoding = false;  // a pick is being decoded: the game hears of it soon
  // Answers from before a Reset (or from another set's gallery) are dropped.
  std::uint64_t generation = 0;
};

GalleryState& G() {
  static GalleryState state;
  return state;
}

void AnswerError(const std::string& error) {
  NativeGallery::ErrorCallback onError = std::move(G().onError);
  G().onPicked = nullptr;
  const std::uint64_t generation = G().generation;
  Runtime::Get().PostToMainThread([generation, onError, error] {
    if (generation != G().generation) return;
    G().pending = G().decoding = false;
    if (onError) onError(error);
  });
}

// The chosen picture goes through the checks and the decoder of every picture from outside,
// in the background; the game hears of it once it is ready.
void DecodeAndAnswer(platform::GalleryChoice choice) {
  NativeGallery::PickedCallback onPicked = std::move(G().onPicked);
  G().onError = nullptr;
  const std::uint64_t generation = G().generation;
  const int maxSize = G().maxSize;
  G().decoding = true;
  internal::RequestWorker().Post([choice = std::move(choice), maxSize, generation, onPicked] {
    PictureLoad load;
    if (!choice.refusal.empty()) {
      load.error = choice.refusal;  // refused before a byte was read
    } else if (choice.bytes.empty()) {
      load = PictureFile::Load(choice.path, maxSize);
    } else {
      load = PictureFile::Decode(choice.bytes.data(), choice.bytes.size(), maxSize, choice.path);
    }
    Runtime::Get().PostToMainThread([path = choice.path, generation, onPicked, load = std::move(load)] {
      if (generation != G().generation) return;
      G().pending = G().decoding = false;
      if (onPicked) onPicked(PickedImage{path, load.texture, load.error});
    });
  });
}

}  // namespace

void NativeGallery::GetImageFromGallery(PickedCallback onPicked, ErrorCallback onError, int maxSize,
                                        bool generateThumbnails) {
  GalleryState& g = G();
  const auto gallery = platform::Services().gallery;
  // A picker that went with its scene asks nothing any more.
  if (g.pending && !g.decoding && !gallery->open()) g.pending = false;
  if (g.pending) {
    // One pick at a time: the open picker keeps its request.
    const std::uint64_t generation = g.generation;
    Runtime::Get().PostToMainThread([generation, onError = std::move(onError)] {
      if (generation == G().generation && onError) onError("the gallery is already open");
    });
    return;
  }
  g.onPicked = std::move(onPicked);
  g.onError = std::move(onError);
  g.maxSize = maxSize;
  g.pending = true;
  if (std::string chosen = Settings::GetString("gallery.pick"); !chosen.empty()) {
    DecodeAndAnswer({chosen, {}, {}, {}});
    return;
  }
  (void)generateThumbnails;  // a picker shows thumbnails where it can
  const std::uint64_t generation = ++g.generation;
  try {
    gallery->Choose(g.texts, [generation](platform::GalleryChoice choice) {
      if (generation != G().generation || !G().pending) return;
      if (!choice.error.empty()) {
        AnswerError(choice.error);
      } else {
        DecodeAndAnswer(std::move(choice));
      }
    });
  } catch (...) {
    g.pending = false;
    g.onPicked = nullptr;
    g.onError = nullptr;
    throw;
  }
}

void NativeGallery::SetTexts(GalleryTexts texts) { G().texts = std::move(texts); }

bool NativeGallery::pickerOpen() { return platform::Services().gallery->open(); }

void NativeGallery::Cancel() {
  if (G().pending) platform::Services().gallery->Cancel();
}

void NativeGallery::WaitForBackgroundWork() {
  internal::RequestWorker().Drain();
  internal::ThumbnailWorker().Drain();
}

void NativeGallery::Reset() {
  platform::Services().gallery->Reset();
  GalleryState& g = G();
  const std::uint64_t generation = g.generation + 1;
  g = GalleryState{};
  g.generation = generation;
}

}  // namespace engine
