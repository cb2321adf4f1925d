#include "platform/InGameShare.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "core/LocalTimeStamp.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/store/SafeFile.h"
#include "platform/InGameDialog.h"
#include "platform/PlatformSet.h"

namespace engine::platform {
namespace {

using namespace in_game_dialog;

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

// The picture is written into the pictures folder, and the chooser offers to open it (through
// the platform's opener), send it by mail, or cancel.
class InGameShare final : public ShareService, public std::enable_shared_from_this<InGameShare> {
 public:
  void Offer(SharedPicture shared, std::function<void(const ShareOutcome&)> done) override {
    std::string path;
    try {
      path = WriteNewPicture(shared.png);
    } catch (const std::exception& e) {
      Log::Warning(std::string("Share: the picture could not be written (") + e.what() +
                   "); the share chooser was not opened");
      done({});
      return;
    }
    Log::Message("Share: picture written to " + path);
    OpenChooser(shared, path);
    done({true, path});
  }

  bool chooserOpen() override { return static_cast<bool>(chooser_); }

  void CloseChooser() override {
    if (GameObject* chooser = chooser_.Get()) Destroy(chooser);
    chooser_ = nullptr;
  }

 private:
  // A button of the chooser: it closes the chooser first, whatever the target then does, so
  // the player is back in the game.
  void AddChoice(GameObject& panel, const char* name, const std::string& caption, glm::vec2 position,
                 glm::vec4 color, std::function<void()> action) {
    std::weak_ptr<InGameShare> self = weak_from_this();
    AddButton(panel, name, caption, {0.5f, 0.5f}, position, {640.0f, 130.0f}, color,
              [self, action = std::move(action)] {
                if (auto share = self.lock()) share->CloseChooser();
                if (action) action();
              });
  }

  // Builds the chooser over everything else of the active scene.
  void OpenChooser(const SharedPicture& shared, const std::string& path) {
    CloseChooser();
    const DialogLook& look = Dialogs::look();
    GameObject* root = CreateShadedRoot(NativeShare::kChooserObject);
    // Top to bottom with the same margin above the title and below Cancel.
    GameObject* panel = AddCard(*root, {0.0f, -40.0f}, {860.0f, 1320.0f});

    AddLabel(*panel, "Title", shared.chooserTitle, {0.5f, 0.5f}, {0.0f, 565.0f}, {800.0f, 110.0f}, look.titleSize,
             look.ink, true);
    const auto& picture = shared.picture;
    if (picture && picture->width() > 0 && picture->height() > 0) {
      // The picture being shared, at most 520 tall, keeping its shape.
      const float height = 520.0f;
      const float width = height * static_cast<float>(picture->width()) / static_cast<float>(picture->height());
      GameObject* frame = AddRect(*panel, "Frame", {0.5f, 0.5f}, {0.0f, 225.0f}, {width + 24.0f, height + 24.0f});
      frame->AddComponent<Image>()->color = Sheer(look.ink, 0.35f);
      auto* thumb = AddRect(*panel, "Picture", {0.5f, 0.5f}, {0.0f, 225.0f}, {width, height})->AddComponent<Image>();
      thumb->sprite = Sprite::FromTexture(picture, 100.0f, "share/picture");
      thumb->raycastTarget = false;
    }
    AddLabel(*panel, "Subject", shared.subject, {0.5f, 0.5f}, {0.0f, -105.0f}, {800.0f, 70.0f}, look.textSize,
             look.textInk, false);
    const ShareTexts& texts = shared.texts;
    AddLabel(*panel, "Saved", texts.savedTo + " " + std::filesystem::path(path).filename().string(), {0.5f, 0.5f},
             {0.0f, -165.0f}, {800.0f, 56.0f}, look.captionSize, look.softInk, false);

    AddChoice(*panel, "Open Picture", texts.openPicture, {0.0f, -275.0f}, look.openButton,
              [path, toast = texts.inPicturesFolder] {
                if (!Services().opener->Open(path)) {
                  Log::Warning("Share: no program could open " + path);
                  Toast::Show(toast);
                }
              });
    AddChoice(*panel, "Send By Mail", texts.sendByMail, {0.0f, -415.0f}, look.sendButton,
              [subject = shared.subject, text = shared.text, path] {
                const std::string body = text + "\n\n" + path;
                Application::OpenURL("mailto:?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body));
              });
    AddChoice(*panel, "Cancel", texts.cancel, {0.0f, -555.0f}, look.cancelButton, nullptr);
    chooser_ = root;
  }

  Ref<GameObject> chooser_;
};

}  // namespace

std::shared_ptr<ShareService> MakeInGameShare() { return std::make_shared<InGameShare>(); }

}  // namespace engine::platform
