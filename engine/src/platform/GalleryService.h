#pragma once
// The player's pictures: lets the player choose one. The engine's side (NativeGallery)
// keeps one pick at a time, answers the scripted pick itself, puts the choice through the
// same picture checks and decoder as every outside picture, in the background, and calls
// the game back on the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/NativeGallery.h"

namespace engine::platform {

struct GalleryChoice {
  std::string path;                 // the chosen file, or only its name when `bytes` hold it
  std::vector<std::uint8_t> bytes;  // the picture itself, when the platform hands no file
  std::string error;                // set when nothing was chosen: the game hears it as the reason
  // Set when a file was chosen but is refused before it is read (too large to bring in, or
  // unreadable): the game hears it as that picture's refusal, as from a failed decode.
  std::string refusal;
};

class GalleryService {
 public:
  virtual ~GalleryService() = default;
  // Shows the platform's picker with the game's texts. `done` runs exactly once, on the main
  // thread and never inside this call: a choice, or an error (a cancel gives
  // texts.cancelledReason). Throws std::runtime_error when the picker cannot open.
  virtual void Choose(const GalleryTexts& texts, std::function<void(GalleryChoice)> done) = 0;
  // True while the picker waits for the player.
  virtual bool open() = 0;
  // Closes the picker as its own cancel does (answers with the cancel reason).
  virtual void Cancel() = 0;
  // Closes the picker without an answer (a reset of the engine).
  virtual void Reset() = 0;
};

}  // namespace engine::platform
