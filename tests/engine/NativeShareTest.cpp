// Sharing a screenshot through the platform's share: what the platform is handed (the frame as
// a PNG, the subject, the text, the chooser's title and texts), what the game hears back, and
// the desktop chooser drawn in the look the game handed in.

#include <memory>
#include <string>

#include "engine/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/platform/DialogLook.h"
#include "engine/platform/NativeShare.h"
#include "engine/platform/Platform.h"
#include "engine/render/PictureFile.h"
#include "engine/ui/Ui.h"
#include "platform/PlatformSet.h"
#include "support/TempFolder.h"

namespace {

using engine::NativeShare;

// Runs NativeShare::ShareScreenshot against three platforms: a recording fake, the null platform
// and the desktop one. The fixture replaces the screen capture with a small computed picture, so
// the test with the fake can check an exact pixel. Each test installs its platform first and then
// calls Share(), which files a request, runs one frame and collects the game's answers in
// `finished`. The assertions then read the fake, NativeShare's static state or the chooser's
// objects in the scene.
class Sharer : public engine::Component {};

// Answers inside Offer itself, before it returns, so `done` needs no later frame. Each offer
// overwrites `got`, while `offers` keeps the count.
struct FakeShare final : engine::platform::ShareService {
  engine::platform::SharedPicture got;
  int offers = 0;
  engine::platform::ShareOutcome answer{true, "/kept/Screenshot.png"};
  void Offer(engine::platform::SharedPicture picture,
             std::function<void(const engine::platform::ShareOutcome&)> done) override {
    ++offers;
    got = std::move(picture);
    done(answer);
  }
  bool chooserOpen() override { return false; }
  void CloseChooser() override {}
};

class NativeShareTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    NativeShare::SetCaptureForTests([](engine::Texture2D& out) {
      out.Resize(6, 4);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) out.SetPixel(x, y, {40 * x, 60 * y, 200, 255});
      return true;
    });
    sharer = scene().CreateObject("Sharer")->AddComponent<Sharer>();
    panel = scene().CreateObject("Panel");
  }
  void TearDown() override {
    NativeShare::Reset();
    // The look is set through a static call and not held by the fixture, so a default one is put
    // back for the next test.
    engine::Dialogs::SetLook({});
    EngineTest::TearDown();
  }
  // Shares with the panel hidden for the picture; the finish's answer lands in `finished`.
  void Share() {
    // Hidden beforehand, so that finding the panel active afterwards proves showAfterCapture was
    // acted on.
    panel->SetActive(false);
    engine::ShareRequest request;
    request.subject = "My slime";
    request.text = "Look at it";
    request.chooserTitle = "Share via...";
    request.texts.cancel = "Close";
    request.showAfterCapture = panel;
    request.onFinished = [this](bool opened) { finished.push_back(opened); };
    NativeShare::ShareScreenshot(*sharer, std::move(request));
    Frames(1);
  }

  Sharer* sharer = nullptr;
  engine::GameObject* panel = nullptr;
  // Grows by one entry per answer and is not cleared between shares, so a second Share() in the
  // same test appends to it.
  std::vector<bool> finished;
};

TEST_F(NativeShareTest, ThePlatformIsHandedTheFrameAsAPngWithTheTextsAndTheGameHearsItsAnswer) {
  auto fake = std::make_shared<FakeShare>();
  engine::platform::PlatformSet set;
  set.share = fake;
  // Must precede Share(). The test keeps its own shared_ptr to the fake, so it can read what
  // arrived and change the answer later.
  engine::platform::Install(set);
  Share();
  ASSERT_EQ(fake->offers, 1);
  EXPECT_TRUE(panel->activeSelf());
  const auto& png = fake->got.png;
  // The 0 turns the size limit off, so the 6 x 4 checked below is the size stored in the PNG.
  const engine::PictureLoad decoded =
      engine::PictureFile::Decode(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), 0);
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.texture->width(), 6);
  EXPECT_EQ(decoded.texture->height(), 4);
  EXPECT_EQ(decoded.texture->GetPixel(5, 3), (glm::u8vec4{200, 180, 200, 255}));
  ASSERT_TRUE(fake->got.picture);
  EXPECT_EQ(fake->got.picture->width(), 6);
  EXPECT_EQ(fake->got.subject, "My slime");
  EXPECT_EQ(fake->got.text, "Look at it");
  EXPECT_EQ(fake->got.chooserTitle, "Share via...");
  EXPECT_EQ(fake->got.texts.cancel, "Close");
  EXPECT_EQ(finished, std::vector<bool>{true});
  EXPECT_EQ(NativeShare::lastPicturePath(), "/kept/Screenshot.png");

  // A platform that could not offer it: the game hears so, and the last kept picture stays.
  fake->answer = {false, {}};
  Share();
  EXPECT_EQ(finished, (std::vector<bool>{true, false}));
  // The failed outcome carries an empty path, which must not replace the one kept from the first
  // share.
  EXPECT_EQ(NativeShare::lastPicturePath(), "/kept/Screenshot.png");
}

TEST_F(NativeShareTest, TheNullShareTakesThePictureAndKeepsNoFileNorChooser) {
  engine::InstallNullPlatform();
  Share();
  EXPECT_EQ(finished, std::vector<bool>{true});
  EXPECT_EQ(NativeShare::lastPicturePath(), "");
  EXPECT_FALSE(NativeShare::chooserOpen());
  EXPECT_EQ(scene().FindRoot(NativeShare::kChooserObject), nullptr);
}

TEST_F(NativeShareTest, TheDesktopChooserIsDrawnInTheLookTheGameHandedIn) {
  const TempFolder pictures;
  engine::Application::SetPicturesPath(pictures.path());
  engine::InstallDesktopPlatform();
  engine::DialogLook look;
  // Every colour and both sizes differ from one another, so a part drawn with another part's value
  // fails its check.
  look.shade = {0.1f, 0.2f, 0.3f, 0.5f};
  look.card = {0.9f, 0.8f, 0.7f, 1.0f};
  look.ink = {0.5f, 0.1f, 0.1f, 1.0f};
  look.cancelButton = {0.2f, 0.6f, 0.2f, 1.0f};
  look.buttonText = {0.0f, 0.0f, 0.1f, 1.0f};
  look.titleSize = 61.0f;
  look.buttonTextSize = 41.0f;
  engine::Dialogs::SetLook(look);
  Share();
  engine::GameObject* chooser = scene().FindRoot(NativeShare::kChooserObject);
  ASSERT_NE(chooser, nullptr);
  // Paths are relative to the chooser's root object, so renaming a child there means changing it
  // here too.
  auto image = [&](const char* path) { return chooser->Find(path)->GetComponent<engine::Image>(); };
  auto text = [&](const char* path) { return chooser->Find(path)->GetComponent<engine::Text>(); };
  EXPECT_EQ(image("Shade")->color, look.shade);
  EXPECT_EQ(image("Panel")->color, look.card);
  EXPECT_EQ(text("Panel/Title")->color, look.ink);
  EXPECT_EQ(text("Panel/Title")->fontSize, 61.0f);
  EXPECT_EQ(image("Panel/Cancel")->color, look.cancelButton);
  EXPECT_EQ(text("Panel/Cancel/Text")->color, look.buttonText);
  EXPECT_EQ(text("Panel/Cancel/Text")->fontSize, 41.0f);
  // This label comes from the request's texts, not from the look.
  EXPECT_EQ(text("Panel/Cancel/Text")->text, "Close");
  // Cleared before `pictures` goes out of scope, so the application-wide path does not go on
  // naming the temporary folder.
  engine::Application::SetPicturesPath({});
}

}  // namespace
