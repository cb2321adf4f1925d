/*
 * Brings a picture from the camera or the gallery onto the slime's material. Both sources answer
 * through callbacks, and both end either in ApplyPicture, which crops and assigns the texture, or
 * in RefusePicture, which tells the player and leaves the material as it was. The camera is asked
 * as soon as the component starts; the gallery waits for LoadAnImage. Sharing hides a panel first
 * and relies on ShareScreenshot to bring it back.
 */
#include "game/picture/PhotoSlime.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeCamera.h"
#include "engine/render/Renderers.h"
#include "engine/core/Scene.h"
#include "engine/render/UnusedAssets.h"
#include "engine/core/Utf8.h"
#include "game/data/PrefKeys.h"
#include "game/diagnostics/StaticScript.h"
#include "game/play/ShareScreenshot.h"
#include "game/interface/LocalizationManager.h"

namespace {

// The fallback serves both when there is no table and when the table lacks the key.
std::string Localized(std::string_view key, std::string fallback) {
  if (LocalizationManager* table = LocalizationManager::GetInstance())
    if (auto value = table->GetValue(key)) return *value;
  return fallback;
}

}  // namespace

void PhotoSlime::Start() { OpenCamera(); }

void PhotoSlime::Update() {
  if (engine::Text* label = coinsText.Get()) label->text = fmt::format("{}", prefs::Get(prefs::kCoins));
}

void PhotoSlime::OpenCamera() {
  engine::Log::Message("Camera Open");
  // A request made while the camera is busy is dropped, not queued.
  if (!engine::NativeCamera::IsCameraBusy()) TakePicture(kMaxPictureSide);
}

void PhotoSlime::TakePicture(int maxSize) {
  // The callback holds a Ref instead of `this`, so an answer that comes after this component is
  // gone finds nothing and is ignored.
  engine::Ref<PhotoSlime> self(this);
  const engine::CameraPermission permission = engine::NativeCamera::TakePicture(
      [self, maxSize](const std::string& path) {
        if (PhotoSlime* photo = self.Get()) photo->OnCameraPicture(path, maxSize);
      },
      maxSize);
  // This is the answer to the request itself; the picture's outcome is reported through the
  // callback.
  engine::Log::Message(std::string("Permission result: ") + engine::ToString(permission));
}

void PhotoSlime::OnCameraPicture(const std::string& path, int maxSize) {
  if (path.empty()) return;  // cancelled, or no camera took anything
  std::string why;
  std::shared_ptr<engine::Texture2D> picture = engine::NativeCamera::LoadImageAtPath(path, maxSize, &why);
  if (!picture) {
    RefusePicture(path, why);
    return;
  }
  ApplyPicture(std::move(picture));
}

void PhotoSlime::LoadAnImage() {
  // Covers the preparation and the opening of the gallery. Failures to pick a picture come through
  // the error callback instead.
  try {
    engine::GalleryTexts texts;
    // Each text passes its own current value as the fallback, so a missing translation keeps the
    // default.
    texts.title = Localized("gallery_title", texts.title);
    texts.cancel = Localized("gallery_cancel", texts.cancel);
    texts.empty = Localized("gallery_empty", texts.empty);
    texts.loading = Localized("loading", texts.loading);
    texts.listCut = Localized("gallery_cut", texts.listCut);
    engine::NativeGallery::SetTexts(std::move(texts));
    engine::Ref<PhotoSlime> self(this);
    engine::NativeGallery::GetImageFromGallery(
        [self](const engine::PickedImage& image) {
          if (PhotoSlime* photo = self.Get()) photo->OnGalleryPicture(image);
        },
        [self](const std::string& error) {
          if (PhotoSlime* photo = self.Get()) photo->OnGalleryError(error);
        },
        kMaxPictureSide, true);
  } catch (const std::exception& error) {
    StaticScript::ReportCaught(error.what(), "LoadAnImage");
  }
}

void PhotoSlime::OnGalleryPicture(const engine::PickedImage& image) {
  std::shared_ptr<engine::Texture2D> picture = image.LoadTexture();
  // No picture, no size to tell of: the refusal says what went wrong instead.
  if (!picture) {
    RefusePicture(image.path, image.error);
    return;
  }
  // The size is read now because the move on the next line leaves `picture` empty.
  const int width = picture->width(), height = picture->height();
  ApplyPicture(std::move(picture));
  const std::string loaded = fmt::format("{0} was loaded from gallery with size {1}x{2}", image.path, width, height);
  engine::Toast::Show(loaded);
  engine::Log::Message(loaded);
  // Comes after the new picture is assigned, when the material no longer holds the one it
  // replaced.
  engine::UnloadUnusedAssets();
}

void PhotoSlime::OnGalleryError(const std::string& error) {
  engine::Toast::Show("Cancelled picking image from gallery: " + error);
}

void PhotoSlime::RefusePicture(const std::string& path, const std::string& reason) {
  // A file path need not be valid UTF-8, so it is repaired once, before the logs, the file name
  // and the toast use it.
  const std::string shownPath = engine::ReplaceInvalidUtf8(path);
  engine::Log::Message("Couldn't load texture from " + shownPath);
  engine::Log::Warning(fmt::format("Picture: {} was refused: {}", shownPath, reason));
  // The player sees only the file name; the full path and the reason go to the log.
  const std::string name = std::filesystem::path(shownPath).filename().string();
  // The pattern may come from the translation table, so it is known only at run time; {0} stands
  // for the file name.
  engine::Toast::Show(fmt::format(fmt::runtime(Localized("picture_refused", "This picture can't be used: {0}")), name));
}

void PhotoSlime::ApplyPicture(std::shared_ptr<engine::Texture2D> picture) {
  engine::GameObject* slime = PicSlime.Get();
  auto* renderer = slime ? slime->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!renderer) {
    engine::Log::Error("PhotoSlime: the picture slime has no mesh renderer to show the picture");
    return;
  }
  engine::Material& material = *renderer->material();
  // The crop needs the picture's size, so it is worked out before the texture is moved into the
  // material.
  const glm::vec4 crop = PictureCrop(picture->width(), picture->height());
  material.mainTextureScale = {crop.x, crop.y};
  material.mainTextureOffset = {crop.z, crop.w};
  material.mainTexture = std::move(picture);
}

// Starts from 1 / 1.2 = 0.833 on both axes, then shrinks the longer side's share until both cover
// the same number of pixels. For 512 x 384 the aspect is 1.333, so the scale is (0.625, 0.833),
// which is 320 pixels each way, and the offset (0.1875, 0.083) centres it. A picture with no width
// or height keeps the even scale.
glm::vec4 PhotoSlime::PictureCrop(int width, int height) {
  // The slime's picture coordinates run 0..1 across its upper half.
  glm::vec2 scale(1.0f / kPictureReach);
  if (width > 0 && height > 0) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (aspect > 1.0f) scale.x /= aspect;
    else scale.y *= aspect;
  }
  const glm::vec2 offset = (glm::vec2(1.0f) - scale) * 0.5f;
  return {scale, offset};
}

void PhotoSlime::OnScreenShotClick() {
  engine::GameObject* panel = ShareImagePanel.Get();
  // A missing panel is thrown on purpose, so it is reported by the same catch as other failures.
  // ShareScreenshot handles its own standard exceptions and shows the panel again itself.
  try {
    StaticScript::PlayClick();
    // The panel must stay out of the picture: a scene without it has nothing to share from.
    if (!panel) throw std::runtime_error("ShareImagePanel is not set in the scene");
    panel->SetActive(false);
    ShareScreenshot(*this, text, text, panel);
  } catch (const std::exception& error) {
    StaticScript::ReportCaught(error.what(), "OnScreenShotClick");
    // The panel would stay hidden for the rest of the visit otherwise.
    if (engine::GameObject* hidden = ShareImagePanel.Get()) hidden->SetActive(true);
  }
}

void PhotoSlime::OnMainMenuClick() {
  StaticScript::PlayClick();
  engine::SceneManager::LoadScene("mainScene");
}

const engine::OperationTable& PhotoSlime::Operations() const {
  // Built on the first call and shared by all instances, so the returned reference stays valid.
  static const engine::OperationTable table{
      {"OpenCamera", &PhotoSlime::OpenCamera},
      {"TakePicture", &PhotoSlime::TakePicture},
      {"LoadAnImage", &PhotoSlime::LoadAnImage},
      {"OnScreenShotClick", &PhotoSlime::OnScreenShotClick},
      {"OnMainMenuClick", &PhotoSlime::OnMainMenuClick},
  };
  return table;
}
