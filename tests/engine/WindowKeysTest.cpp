// The desktop's own keys, before the game sees them: an open dialog takes the back key and
// closes as its Cancel does; F11 fills the screen and gives the window its size back, and the
// layout follows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/NativeGallery.h"
#include "engine/platform/NativeShare.h"
#include "engine/platform/Platform.h"
#include "engine/store/Settings.h"
#include "engine/ui/Ui.h"
#include "support/QueueInput.h"
#include "support/TempFolder.h"

namespace {

using engine::Key;

// What the game sees of a key, frame by frame.
class KeyWatcher : public engine::Component {
 public:
  Key key = Key::Escape;
  int downs = 0, heldFrames = 0, ups = 0;
  void Update() override {
    downs += engine::Input::GetKeyDown(key);
    heldFrames += engine::Input::GetKey(key);
    ups += engine::Input::GetKeyUp(key);
  }
};

class Sharer : public engine::Component {};

class WindowKeysTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::InstallDesktopPlatform();  // the in-game chooser and picker
    engine::Application::SetPicturesPath(pictures_.path() + "/shared");
    engine::Settings::Set("gallery.folder", pictures_.path());
    engine::NativeShare::SetCaptureForTests([](engine::Texture2D& out) {
      out.Resize(8, 8);
      return true;
    });
    watcher = scene().CreateObject("Game")->AddComponent<KeyWatcher>();
  }
  void TearDown() override {
    engine::NativeShare::Reset();
    engine::NativeGallery::Reset();
    engine::Settings::Clear();
    engine::Application::SetPicturesPath({});
    EngineTest::TearDown();
  }
  // Down in the next frame, up in the one after, then a frame more.
  void Press(Key key) {
    support::QueueKey(engine::InputEvent::Type::KeyDown, key);
    Frames(1);
    support::QueueKey(engine::InputEvent::Type::KeyUp, key);
    Frames(2);
  }

  KeyWatcher* watcher = nullptr;
  std::vector<std::string> galleryErrors;

 private:
  TempFolder pictures_{"gloopery-keys-"};
};

TEST_F(WindowKeysTest, AnOpenDialogTakesTheBackKeyAndTheGameNeverSeesThatPress) {
  struct Dialog {
    const char* name;
    std::function<void()> open;
    std::function<bool()> isOpen;
  };
  const Dialog dialogs[] = {
      {"share chooser",
       [this] {
         auto* sharer = scene().CreateObject("Sharer")->AddComponent<Sharer>();
         engine::NativeShare::ShareScreenshot(*sharer, {});
         Frames(2);
       },
       [] { return engine::NativeShare::chooserOpen(); }},
      {"gallery picker",
       [this] {
         engine::NativeGallery::GetImageFromGallery([](const engine::PickedImage&) {},
                                                    [this](const std::string& e) { galleryErrors.push_back(e); }, 512);
         engine::NativeGallery::WaitForBackgroundWork();
         Frames(1);
       },
       [] { return engine::NativeGallery::pickerOpen(); }},
  };
  for (const Dialog& dialog : dialogs) {
    SCOPED_TRACE(dialog.name);
    watcher->downs = watcher->heldFrames = watcher->ups = 0;
    dialog.open();
    ASSERT_TRUE(dialog.isOpen());
    Press(Key::Escape);
    EXPECT_FALSE(dialog.isOpen()) << "closed by the back key";
    EXPECT_EQ(watcher->downs, 0);
    EXPECT_EQ(watcher->heldFrames, 0);
    EXPECT_EQ(watcher->ups, 0) << "its release is the dialog's too";
    // With the dialog gone the next press is the game's.
    Press(Key::Escape);
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_EQ(watcher->heldFrames, 1);
    EXPECT_EQ(watcher->ups, 1);
  }
  // The picker closed as its Cancel does: the pick is answered with the cancel reason.
  EXPECT_EQ(galleryErrors, std::vector<std::string>{"the player closed the gallery"});
}

// A window that fills a 1920 x 1080 screen, over the null backend.
class FakeWindow : public engine::Backend {
 public:
  explicit FakeWindow(std::vector<bool>& asked) : inner_(engine::CreateNullBackend(540, 960)), asked_(asked) {}
  std::string name() const override { return "fake window"; }
  bool PumpEvents() override { return inner_->PumpEvents(); }
  void Render() override {}
  bool ReadPixels(engine::Texture2D&) override { return false; }
  void Present() override {}
  bool hasRenderer() const override { return false; }
  void PlaySource(engine::AudioSource& s) override { inner_->PlaySource(s); }
  void StopSource(engine::AudioSource& s) override { inner_->StopSource(s); }
  void PauseSource(engine::AudioSource& s, bool p) override { inner_->PauseSource(s, p); }
  void SetListenerVolume(float v) override { inner_->SetListenerVolume(v); }
  void SetListenerPaused(bool p) override { inner_->SetListenerPaused(p); }
  void UpdateAudio(float dt) override { inner_->UpdateAudio(dt); }
  bool SetFullscreen(bool on) override {
    asked_.push_back(on);
    full_ = on;
    engine::Screen::SetSize(on ? 1920 : 540, on ? 1080 : 960);
    return true;
  }
  bool fullscreen() const override { return full_; }

 private:
  std::unique_ptr<engine::Backend> inner_;
  std::vector<bool>& asked_;
  bool full_ = false;
};

TEST_F(WindowKeysTest, F11FillsTheScreenAndGivesTheWindowBackAndTheLayoutFollows) {
  std::vector<bool> asked;
  engine::Runtime::Get().SetBackend(std::make_unique<FakeWindow>(asked));
  engine::Screen::SetSize(540, 960);
  auto* canvas = scene().CreateObject("Canvas")->AddComponent<engine::Canvas>();
  canvas->expand = true;
  watcher->key = Key::F11;

  Press(Key::F11);
  EXPECT_TRUE(engine::Screen::fullScreen());
  EXPECT_EQ(engine::Screen::width(), 1920);
  // The whole portrait reference still fits: its height sets the scale now.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1080.0f / 1920.0f);
  Press(Key::F11);
  EXPECT_FALSE(engine::Screen::fullScreen());
  EXPECT_EQ(engine::Screen::width(), 540);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  EXPECT_EQ(asked, (std::vector<bool>{true, false}));
  EXPECT_EQ(watcher->downs + watcher->heldFrames + watcher->ups, 0) << "the key is the window's, not the game's";
}

TEST_F(WindowKeysTest, WithoutAWindowTheFullScreenIsRefusedAndSaidSo) {
  // The null backend, as in a headless run.
  EXPECT_FALSE(engine::Screen::SetFullScreen(true));
  EXPECT_FALSE(engine::Screen::fullScreen());
  EXPECT_EQ(CountLevel(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(engine::Screen::SetFullScreen(false)) << "windowed is what it is already";
}

}  // namespace
