#pragma once
// Picking a picture on the desktop. The gallery is an in-game picker over the player's
// pictures folder: a scrolling grid of thumbnails (made in the background and shown as they
// come, so the frame never waits; the folder itself is listed in the background too), a tap
// picks, Cancel closes it. Scripts and tests skip the
// picker: the setting "gallery.pick" (the command line's --gallery-pick) names the file that
// the next pick answers with.
// A pick is decoded in the background at the asked size before the game hears of it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// What a pick hands the game: the picked file and its picture.
struct PickedImage {
  std::string path;
  std::shared_ptr<Texture2D> texture;  // null when the file could not be read
  std::string error;                   // why not

  // The picked picture, at most the pick's size on its larger side; nullptr when unreadable.
  std::shared_ptr<Texture2D> LoadTexture() const { return texture; }
};

// The picker's captions, in the player's language (the game sets them).
struct GalleryTexts {
  std::string title = "Pictures";
  std::string cancel = "Cancel";
  std::string empty = "No pictures here yet";
  std::string loading = "Loading...";
  // The error text a Cancel hands to the game.
  std::string cancelledReason = "the player closed the gallery";
  // Shown when the folder holds more pictures than the picker lists: {0} is how many are
  // listed, {1} how many there are.
  std::string listCut = "{0} of {1} pictures";
};

class NativeGallery {
 public:
  static constexpr const char* kPickerObject = "Gallery Picker";
  // The picker lists at most this many pictures, newest first.
  static constexpr int kMaxListed = 2000;
  // Thumbnails are made at most this many pixels on a side.
  static constexpr int kThumbnailSize = 160;

  using PickedCallback = std::function<void(const PickedImage&)>;
  using ErrorCallback = std::function<void(const std::string& error)>;

  // Opens the picker (or answers with "gallery.pick"). Exactly one callback runs, on the
  // main thread in a later frame. Throws std::runtime_error when no scene is loaded.
  static void GetImageFromGallery(PickedCallback onPicked, ErrorCallback onError, int maxSize,
                                  bool generateThumbnails = true);

  static void SetTexts(GalleryTexts texts);
  // The setting "gallery.folder", else the desktop's pictures folder (XDG_PICTURES_DIR, whose
  // Gloopery folder shared screenshots go to).
  static std::string picturesFolder();
  // The picture files of `folder` (PNG and JPEG by their names, regular files), newest
  // first, at most kMaxListed; `found` is given how many there are in all.
  static std::vector<std::string> ListPictures(const std::string& folder, std::size_t* found = nullptr);

  static bool pickerOpen();
  // What a tap on a thumbnail does, and what Cancel does.
  static void Pick(const std::string& path);
  static void Cancel();

  // Tests: wait for the background work (decodes, thumbnails) so far, and forget it all.
  static void WaitForBackgroundWork();
  static void Reset();
};

}  // namespace engine
