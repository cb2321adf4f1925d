#pragma once
// Sharing a screenshot: the frame is captured at its end (after it was drawn; a toast that is
// up stays on the screen but out of the picture, as in a phone's screen capture), encoded as
// a PNG and offered with its text through the platform's share. On the desktop the picture
// is written into the player's pictures folder and an in-game chooser ("Share via..." by
// default) offers what the desktop can do with it: open the picture, send it by mail, or
// cancel.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {

// What the chooser says, in the player's language (the game fills these from its string
// table; the defaults are English).
struct ShareTexts {
  std::string openPicture = "Open picture";
  std::string sendByMail = "Send by mail";
  std::string cancel = "Cancel";
  // Followed by a blank and the picture's file name.
  std::string savedTo = "Saved to";
  // The toast when no program can open the picture.
  std::string inPicturesFolder = "The picture is in your pictures folder";
};

struct ShareRequest {
  std::string subject;
  std::string text;
  std::string chooserTitle = "Share via...";
  ShareTexts texts;
  // Hidden by the caller for the picture; shown again as soon as the frame is captured.
  Ref<GameObject> showAfterCapture;
  // Runs once, after the capture: true when the chooser opened (whatever the player then
  // picks, cancelling included), false when there was no picture to share or the platform
  // could not offer it.
  std::function<void(bool chooserOpened)> onFinished;
};

class NativeShare {
 public:
  // The chooser's object, where the platform draws it in the game.
  static constexpr const char* kChooserObject = "Share Chooser";

  // Starts the capture as a timed sequence owned by `owner`. Throws std::runtime_error when
  // it cannot start (the owner is not active); the caller then shows the hidden object.
  static void ShareScreenshot(Component& owner, ShareRequest request);

  static bool chooserOpen();
  // Where the latest share kept its picture; empty before the first, or where the platform
  // keeps none.
  static const std::string& lastPicturePath();
  // Closes the chooser, as its Cancel button does.
  static void CloseChooser();

  // Tests replace the frame capture (empty: the backend's ReadPixels).
  static void SetCaptureForTests(std::function<bool(Texture2D&)> capture);
  static void Reset();
};

}  // namespace engine
