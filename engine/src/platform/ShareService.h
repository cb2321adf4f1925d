#pragma once
// Sharing a captured screenshot with its text. The engine's side (NativeShare) captures the
// frame without the toast and the hidden panel, encodes it and hands it here; the platform
// offers it to the player's ways of sharing.

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/NativeShare.h"
#include "engine/render/Texture.h"

namespace engine::platform {

struct SharedPicture {
  std::string png;                     // the picture as a PNG file's bytes
  std::shared_ptr<Texture2D> picture;  // the same picture, for a chooser that shows it
  std::string subject;
  std::string text;
  std::string chooserTitle;
  ShareTexts texts;
};

struct ShareOutcome {
  // True once the chooser opened, whatever the player then picks (cancelling included);
  // false when it could not open (the service logged why).
  bool offered = false;
  std::string keptAt;  // the file the picture was kept in; empty when none
};

class ShareService {
 public:
  virtual ~ShareService() = default;
  // Offers the picture. `done` runs exactly once on the main thread, possibly inside this call.
  virtual void Offer(SharedPicture picture, std::function<void(const ShareOutcome&)> done) = 0;
  virtual bool chooserOpen() = 0;
  // Closes the chooser, as its cancel does.
  virtual void CloseChooser() = 0;
};

}  // namespace engine::platform
