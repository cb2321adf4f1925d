#pragma once
// Picking a picture from the player's pictures, through the platform's gallery (on the
// desktop an in-game picker over the pictures folder: a grid of thumbnails made in the
// background, a tap picks, Cancel or the back key closes it). Scripts and tests skip the
// picker on every platform: the setting "gallery.pick" (the command line's --gallery-pick)
// names the file that the next pick answers with.
// A pick goes through the checks of every picture from outside and is decoded in the
// background at the asked size before the game hears of it.

#include <functional>
#include <memory>
#include <string>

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
  // The picker's object, where the platform draws it in the game.
  static constexpr const char* kPickerObject = "Gallery Picker";

  using PickedCallback = std::function<void(const PickedImage&)>;
  using ErrorCallback = std::function<void(const std::string& error)>;

  // Opens the picker (or answers with "gallery.pick"). Exactly one callback runs, on the
  // main thread in a later frame. Throws std::runtime_error when the picker cannot open (no
  // scene is loaded).
  static void GetImageFromGallery(PickedCallback onPicked, ErrorCallback onError, int maxSize,
                                  bool generateThumbnails = true);

  static void SetTexts(GalleryTexts texts);

  static bool pickerOpen();
  // Closes the picker as its Cancel does: the pick is answered with the cancel reason.
  static void Cancel();

  // Tests: wait for the background work (decodes, thumbnails) so far, and forget it all.
  static void WaitForBackgroundWork();
  static void Reset();
};

}  // namespace engine
