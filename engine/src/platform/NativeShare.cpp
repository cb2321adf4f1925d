#include "engine/platform/NativeShare.h"

#include <filesystem>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SafeFile.h"
#include "engine/ui/Ui.h"
#include "platform/PlatformSet.h"
#include "core/LocalTimeStamp.h"
#include "platform/NativeDialog.h"

namespace engine {

namespace {

using namespace native_dialog;

struct ShareState {
  std::function<bool(Texture2D&)> capture;
  std::function<bool(const std::string&)> opener;
  std::string lastPath;
  Ref<GameObject> chooser;
};

ShareState& S() {
  static ShareState state;
  return state;
}

// "Screenshot_20240131_154502.png", with "-2", "-3"... when shares come within a second.
// Writes the picture under a new name in the pictures folder and returns that name. A name
// already taken (by an earlier picture, or by a link someone put there) is never written
// through: the next free one is used. Throws std::system_error when nothing can be written.
std::string WriteNewPicture(const std::string& png) {
  const std::filesystem::path folder = Application::picturesPath();
  const std::string stamp = internal::LocalTimeStamp("%Y%m%d_%H%M%S");
  for (int n = 1;; ++n) {
    const std::string path =
        (folder / (n == 1 ? fmt::format("Screenshot_{}.png", stamp) : fmt::format("Screenshot_{}-{}.png", stamp, n)))
            .string();
    try {
      WriteNewFile(path, png);
      return path;
    } catch (const std::system_error& e) {
      if (e.code() != std::errc::file_exists || n >= 1000) throw;
    }
  }
}

std::string PercentEncode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~')
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

// A button of the chooser: it closes the chooser first, whatever the target then does, so the
// player is back in the game.
void AddChoice(GameObject& panel, const char* name, const std::string& caption, glm::vec2 position, glm::vec4 color,
               std::function<void()> action) {
  AddButton(panel, name, caption, {0.5f, 0.5f}, position, {640.0f, 130.0f}, color, [action = std::move(action)] {
    NativeShare::CloseChooser();
    if (action) action();
  });
}

// Builds the chooser over everything else of the active scene.
void OpenChooser(const ShareRequest& request, const std::shared_ptr<Texture2D>& picture, const std::string& path) {
  NativeShare::CloseChooser();
  GameObject* root = CreateShadedRoot(NativeShare::kChooserObject);
  // Top to bottom with the same margin above the title and below Cancel.
  GameObject* panel = AddCard(*root, {0.0f, -40.0f}, {860.0f, 1320.0f});

  AddLabel(*panel, "Title", request.chooserTitle, {0.5f, 0.5f}, {0.0f, 565.0f}, {800.0f, 110.0f}, 70.0f, kInk, true);
  if (picture && picture->width() > 0 && picture->height() > 0) {
    // The picture being shared, at most 520 tall, keeping its shape.
    const float height = 520.0f;
    const float width = height * static_cast<float>(picture->width()) / static_cast<float>(picture->height());
    GameObject* frame = AddRect(*panel, "Frame", {0.5f, 0.5f}, {0.0f, 225.0f}, {width + 24.0f, height + 24.0f});
    frame->AddComponent<Image>()->color = {0.36f, 0.16f, 0.44f, 0.35f};
    auto* thumb = AddRect(*panel, "Picture", {0.5f, 0.5f}, {0.0f, 225.0f}, {width, height})->AddComponent<Image>();
    thumb->sprite = Sprite::FromTexture(picture, 100.0f, "share/picture");
    thumb->raycastTarget = false;
  }
  AddLabel(*panel, "Subject", request.subject, {0.5f, 0.5f}, {0.0f, -105.0f}, {800.0f, 70.0f}, 44.0f,
           {0.30f, 0.20f, 0.35f, 1.0f}, false);
  const ShareTexts& texts = request.texts;
  AddLabel(*panel, "Saved", texts.savedTo + " " + std::filesystem::path(path).filename().string(), {0.5f, 0.5f},
           {0.0f, -165.0f}, {800.0f, 56.0f}, 34.0f, {0.45f, 0.40f, 0.50f, 1.0f}, false);

  AddChoice(*panel, "Open Picture", texts.openPicture, {0.0f, -275.0f}, {0.40f, 0.72f, 0.95f, 1.0f},
            [path, toast = texts.inPicturesFolder] {
              auto& opener = S().opener;
              const bool ok = opener ? opener(path) : platform::Services().opener->Open(path);
              if (!ok) {
                Log::Warning("Share: no program could open " + path);
                Toast::Show(toast);
              }
            });
  AddChoice(*panel, "Send By Mail", texts.sendByMail, {0.0f, -415.0f}, {0.98f, 0.62f, 0.40f, 1.0f},
            [subject = request.subject, text = request.text, path] {
              const std::string body = text + "\n\n" + path;
              Application::OpenURL("mailto:?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body));
            });
  AddChoice(*panel, "Cancel", texts.cancel, {0.0f, -555.0f}, {0.70f, 0.62f, 0.76f, 1.0f}, nullptr);
  S().chooser = root;
}

Task CaptureAndShare(ShareRequest request) {
  co_await EndOfFrame();
  auto picture = std::make_shared<Texture2D>();
  Backend& backend = Runtime::Get().backend();
  // A phone's screen capture shows the game without the system's toast: with a toast up, the
  // frame is drawn again without it for the picture, and once more with it for the screen.
  const bool toastShown = !Toast::Current().empty();
  bool captured = false;
  {
    struct ToastBack {
      ~ToastBack() { Toast::LeaveOutOfCapture(false); }
    } back;
    if (toastShown) {
      Toast::LeaveOutOfCapture(true);
      backend.Render();
    }
    const auto& capture = S().capture;
    captured = capture ? capture(*picture) : backend.ReadPixels(*picture);
  }
  if (GameObject* hidden = request.showAfterCapture.Get()) hidden->SetActive(true);
  if (toastShown) backend.Render();

  bool opened = false;
  if (!captured) {
    Log::Warning("Share: the screen could not be captured (this run draws nothing); the share chooser was not opened");
  } else {
    std::string path;
    try {
      const std::string png = picture->EncodePng();
      if (png.empty()) throw std::runtime_error("the picture could not be encoded");
      path = WriteNewPicture(png);
    } catch (const std::exception& e) {
      Log::Warning(std::string("Share: the picture could not be written (") + e.what() +
                   "); the share chooser was not opened");
    }
    if (!path.empty()) {
      S().lastPath = path;
      Log::Message("Share: picture written to " + path);
      OpenChooser(request, picture, path);
      opened = true;
    }
  }
  if (request.onFinished) request.onFinished(opened);
}

}  // namespace

void NativeShare::ShareScreenshot(Component& owner, ShareRequest request) {
  if (!owner.IsAlive() || !owner.gameObject().activeInHierarchy())
    throw std::runtime_error("the screen capture cannot start: '" + owner.gameObject().name + "' is not active");
  if (owner.StartCoroutine(CaptureAndShare(std::move(request))) == 0)
    throw std::runtime_error("the screen capture could not be started on '" + owner.gameObject().name + "'");
}

bool NativeShare::chooserOpen() { return static_cast<bool>(S().chooser); }

const std::string& NativeShare::lastPicturePath() { return S().lastPath; }

void NativeShare::CloseChooser() {
  if (GameObject* chooser = S().chooser.Get()) Destroy(chooser);
  S().chooser = nullptr;
}

void NativeShare::SetCaptureForTests(std::function<bool(Texture2D&)> capture) { S().capture = std::move(capture); }
void NativeShare::SetFileOpener(std::function<bool(const std::string&)> opener) { S().opener = std::move(opener); }

void NativeShare::Reset() {
  CloseChooser();
  S() = ShareState{};
}

}  // namespace engine
