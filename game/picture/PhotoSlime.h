#pragma once
// The picture scene's controller: a photo from the camera or a picture from the gallery
// becomes the main texture of the slime's material; the header shows the coins, shares a
// screenshot (100 coins once the chooser opens) and leads back to the main scene.

#include <string>

#include "engine/core/Component.h"
#include "engine/platform/NativeGallery.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"

class PhotoSlime : public engine::Component {
 public:
  // The largest picture side asked of the camera and of the gallery, pixels.
  static constexpr int kMaxPictureSide = 512;
  // A picture keeps its proportions on the slime: it is cut to the square in its middle (a
  // wide photo loses its sides, a tall one its top and bottom), and that square's sides reach
  // this far over the slime's top, in widths of its upper half: a little past its sides, so
  // the picture's edges stay out of sight below them.
  static constexpr float kPictureReach = 1.2f;
  // The texture scale and offset (x, y, then x, y) that show the middle square of a picture
  // `width` x `height` so.
  static glm::vec4 PictureCrop(int width, int height);

  // The slime; its mesh renderer's own material receives the picture.
  engine::Ref<engine::GameObject> PicSlime;
  // Subject and text of a shared screenshot.
  std::string text = "Look at my picture slime!";
  // Shows the stored coin total, refreshed every frame.
  engine::Ref<engine::Text> coinsText;
  // Hidden while the screenshot is taken, so it stays out of the picture.
  engine::Ref<engine::GameObject> ShareImagePanel;
  // Read by nothing; kept for the scene's values.
  std::string message;
  std::string subject;

  // "Camera Open", then a photo of at most 512 pixels unless the camera is busy.
  void OpenCamera();
  // A photo no larger than `maxSize`; logs the permission the camera answers.
  void TakePicture(int maxSize);
  // The gallery, at most 512 pixels a side, with thumbnails.
  void LoadAnImage();
  // Click sound, then a screenshot without ShareImagePanel, shared through the chooser.
  void OnScreenShotClick();
  // Click sound, then the main scene.
  void OnMainMenuClick();

  void Start() override;
  void Update() override;
  const engine::OperationTable& Operations() const override;

 private:
  void OnCameraPicture(const std::string& path, int maxSize);
  void OnGalleryPicture(const engine::PickedImage& image);
  void OnGalleryError(const std::string& error);
  // The refusal a player sees, with the log lines behind it; the slime keeps its picture.
  void RefusePicture(const std::string& path, const std::string& reason);
  void ApplyPicture(std::shared_ptr<engine::Texture2D> picture);
};
