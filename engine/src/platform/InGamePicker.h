#pragma once
// A gallery drawn inside the game over a folder of pictures: a scrolling grid of thumbnails
// (the folder listed and the thumbnails made in the background and shown as they come, so
// the frame never waits), newest first; a tap picks, Cancel or the back key closes it. The
// desktop's gallery, over its pictures folder; any platform whose pictures are files may use
// it over its own folder.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GalleryService.h"

namespace engine::platform {

class InGamePicker {
 public:
  // The picker lists at most this many pictures, newest first.
  static constexpr int kMaxListed = 2000;
  // Thumbnails are made at most this many pixels on a side.
  static constexpr int kThumbnailSize = 160;

  // The picture files of `folder` (PNG and JPEG by their names, regular files), newest
  // first, at most kMaxListed; `found` is given how many there are in all.
  static std::vector<std::string> ListPictures(const std::string& folder, std::size_t* found = nullptr);
};

// The picker over whatever folder `folder` names when it opens.
std::shared_ptr<GalleryService> MakeInGamePicker(std::function<std::string()> folder);

}  // namespace engine::platform
