// The picture scene's controller: a photo or a gallery picture on the slime, the refusals
// that leave the slime as it was, the header's coins, share and way back.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/EngineFixture.h"
#include "engine/platform/NativeCamera.h"
#include "engine/platform/NativeGallery.h"
#include "engine/platform/NativeShare.h"
#include "engine/platform/Platform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/render/Renderers.h"
#include "engine/store/Settings.h"
#include "engine/ui/Ui.h"
#include "engine/render/UnusedAssets.h"
#include "engine/audio/Audio.h"
#include "game/data/Coins.h"
#include "game/diagnostics/StaticScript.h"
#include "game/picture/CameraNotice.h"
#include "game/picture/PhotoSlime.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

namespace {

using engine::LogLevel;
using engine::NativeGallery;
using engine::NativeShare;
namespace fs = std::filesystem;

class PhotoSlimeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::InstallDesktopPlatform();  // the gallery's picker, the share chooser
    ResetPlatform();
    folder = temp.path();
    fs::create_directories(folder + "/Pictures");
    engine::Application::SetPersistentDataPath(folder);
    engine::Application::SetPicturesPath(folder + "/Shared");
    // Comes after ResetPlatform, which clears the settings. With the webcam off and no
    // "camera.picture" set, opening the camera brings no photo, so a test starts with the waiting
    // texture on the slime.
    engine::Settings::Set("camera.webcam", "false");
    engine::Settings::Set("gallery.folder", folder + "/Pictures");

    slime = scene().CreateObject("Picture Slime Body");
    first = std::make_shared<engine::Texture2D>(4, 4, "waiting");
    // The test keeps its own hold on the shared material, so it can check later that a new picture
    // did not reach it.
    sceneMaterial = std::make_shared<engine::Material>();
    sceneMaterial->mainTexture = first;
    slime->AddComponent<engine::MeshRenderer>()->sharedMaterials = {sceneMaterial};
    panel = scene().CreateObject("Share Image Panel");
    coinsText = panel->CreateChild("Coins Text")->AddComponent<engine::Text>();
    photoObject = scene().CreateObject("PhotoSlime");
    photo = photoObject->AddComponent<PhotoSlime>();
    photo->PicSlime = slime;
    photo->ShareImagePanel = panel;
    photo->coinsText = coinsText;
    photo->text = "My picture slime";
  }
  void TearDown() override {
    ResetPlatform();
    EngineTest::TearDown();
  }
  static void ResetPlatform() {
    engine::NativeCamera::Reset();
    NativeGallery::Reset();
    NativeShare::Reset();
    engine::Settings::Clear();
    engine::PlayerPrefs::DeleteAll();
  }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = folder + "/" + name;
    testpictures::WriteBytes(path, bytes);
    return path;
  }
  std::string Photo(const std::string& name, int width, int height) {
    return Write(name, testpictures::JpegBytes(testpictures::Quarters(width, height), 80));
  }
  // The wait comes first so that the work is finished when the frame runs; the other way round,
  // the frame could pass before the result is there.
  void Settle(int frames = 1) {
    engine::NativeCamera::WaitForBackgroundWork();
    NativeGallery::WaitForBackgroundWork();
    Frames(frames);
  }
  // The first frame runs Start, which opens the camera.
  void StartScene() {
    Frames(1);
    Settle();
  }
  // With "gallery.pick" set the picker answers by itself. Without it, LoadAnImage leaves the
  // picker open until something closes it, as the cancelling test needs.
  void PickFromGallery(const std::string& path) {
    engine::Settings::Set("gallery.pick", path);
    photo->LoadAnImage();
    Settle();
  }

  // Reads the renderer's own materials and not sharedMaterials, so a picture put on this slime is
  // seen here while the scene's material keeps the waiting texture.
  std::shared_ptr<engine::Texture2D> Shown() const {
    return slime->GetComponent<engine::MeshRenderer>()->materials()[0]->mainTexture;
  }
  int Count(LogLevel level, const std::string& text) const {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const auto& e) { return e.level == level && e.text == text; }));
  }
  // Searching backwards from position 0 can only match at the start of the text, which makes this
  // a prefix test. It serves lines whose end varies, such as those with a path or a reason.
  bool LoggedStart(LogLevel level, const std::string& prefix) const {
    return std::any_of(log.begin(), log.end(),
                       [&](const auto& e) { return e.level == level && e.text.rfind(prefix, 0) == 0; });
  }
  // Replaces the screen capture with a 6 by 4 picture and notes whether the given object was
  // hidden at that moment. The lambda copies both pointers, so the flag must still exist when the
  // capture runs. A null flag skips the check, and the object is then not touched.
  static void UseCapture(engine::GameObject* mustBeHidden, bool* hiddenAtCapture) {
    NativeShare::SetCaptureForTests([=](engine::Texture2D& out) {
      if (hiddenAtCapture) *hiddenAtCapture = !mustBeHidden->activeSelf();
      out.Resize(6, 4);
      return true;
    });
  }

  TempFolder temp{"gloopery-photo-slime-"};
  std::string folder;
  engine::GameObject* slime = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Text* coinsText = nullptr;
  engine::GameObject* photoObject = nullptr;
  PhotoSlime* photo = nullptr;
  std::shared_ptr<engine::Texture2D> first;
  std::shared_ptr<engine::Material> sceneMaterial;
};

TEST_F(PhotoSlimeTest, TheSceneStartsWithTheCameraAndAFourThousandPixelPhotoArrivesAt512) {
  engine::Settings::Set("camera.picture", Photo("photo.jpg", 4000, 3000));
  StartScene();
  EXPECT_EQ(Count(LogLevel::Message, "Camera Open"), 1);
  EXPECT_EQ(Count(LogLevel::Message, "Permission result: Granted"), 1);
  ASSERT_NE(Shown(), first);
  // The longer side is brought to 512 and the other follows: 4000 / 512 = 7.8125, and 3000 /
  // 7.8125 = 384.
  EXPECT_EQ(Shown()->width(), 512);
  EXPECT_EQ(Shown()->height(), 384);
  // The slime's own material took it; the scene's shared one is untouched.
  EXPECT_EQ(sceneMaterial->mainTexture, first);
}

TEST_F(PhotoSlimeTest, ACameraRequestWhileBusyIsSkippedSilently) {
  engine::Settings::Set("camera.picture", Photo("photo.jpg", 64, 48));
  photo->OpenCamera();
  photo->OpenCamera();
  // Both calls log their opening line, but only the first gets as far as a permission result; the
  // second ends there without a warning or an error.
  EXPECT_EQ(Count(LogLevel::Message, "Camera Open"), 2);
  EXPECT_EQ(Count(LogLevel::Message, "Permission result: Granted"), 1);
  Settle();
  EXPECT_EQ(CountLevel(LogLevel::Warning) + CountLevel(LogLevel::Error), 0);
}

TEST_F(PhotoSlimeTest, WithoutACameraNothingChangesAndTheNoticeShows) {
  engine::GameObject* notice = scene().CreateObject("No Camera Notice");
  notice->SetActive(false);
  // Added before the first frame, so the notice's Start runs in the same frame as the
  // controller's.
  photoObject->AddComponent<CameraNotice>()->notice = notice;
  StartScene();
  EXPECT_EQ(Shown(), first);
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_EQ(engine::Toast::Current(), "");

  engine::Settings::Set("camera.picture", Photo("photo.jpg", 64, 48));
  // Called by hand to make the notice look again, now that a camera picture is set.
  photoObject->GetComponent<CameraNotice>()->Start();
  EXPECT_FALSE(notice->activeSelf());
}

TEST_F(PhotoSlimeTest, AGalleryPickGoesOnTheSlimeWithItsToastAndTheEarlierPickIsLetGo) {
  StartScene();
  const std::string path = Write("pick.png", testpictures::PngBytes(testpictures::Quarters(512, 384)));
  PickFromGallery(path);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Shown()->width(), 512);
  EXPECT_EQ(Shown()->height(), 384);
  const std::string toast = path + " was loaded from gallery with size 512x384";
  EXPECT_EQ(engine::Toast::Current(), toast);
  EXPECT_EQ(Count(LogLevel::Message, toast), 1);

  // A weak pointer, because a shared one held by the test would itself keep the earlier texture
  // alive.
  std::weak_ptr<engine::Texture2D> earlier = Shown();
  // Takes away a request left by the first pick, so the one found at the end can only come from
  // the second.
  engine::internal::TakeUnloadUnusedAssetsRequest();
  PickFromGallery(Photo("second.jpg", 300, 200));
  EXPECT_EQ(Shown()->width(), 300);
  EXPECT_TRUE(earlier.expired());  // nothing holds the earlier pick any more
  EXPECT_TRUE(engine::internal::TakeUnloadUnusedAssetsRequest()) << "nor its copy on the graphics card";
}

// A picture keeps its proportions: its middle square goes on the slime, a little larger than
// the top half, whatever its shape.
TEST_F(PhotoSlimeTest, APictureIsCutToItsMiddleSquareAndKeepsItsProportions) {
  // The crop holds the scale in x and y and the offset in z and w. For 512x384 the middle square
  // is 384 wide, 384 / 512 = 0.75 of the width and all of the height, so the scale is 0.75k by k.
  // The offset is 0.5 minus half the scale on each axis, which keeps the cut centred.
  const float k = 1.0f / PhotoSlime::kPictureReach;
  const struct {
    int width, height;
    glm::vec2 scale;
  } rows[] = {{512, 384, {k * 0.75f, k}}, {384, 512, {k, k * 0.75f}}, {400, 400, {k, k}}, {512, 128, {k * 0.25f, k}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
    const glm::vec4 crop = PhotoSlime::PictureCrop(row.width, row.height);
    EXPECT_NEAR(crop.x, row.scale.x, 1e-6f);
    EXPECT_NEAR(crop.y, row.scale.y, 1e-6f);
    // Centred: the square's middle is the picture's middle.
    EXPECT_NEAR(crop.z + crop.x * 0.5f, 0.5f, 1e-6f);
    EXPECT_NEAR(crop.w + crop.y * 0.5f, 0.5f, 1e-6f);
    // As many picture pixels across as down: the square is square.
    EXPECT_NEAR(crop.x * static_cast<float>(row.width), crop.y * static_cast<float>(row.height), 1e-3f);
  }
  // A gallery pick goes on the slime cut so.
  StartScene();
  PickFromGallery(Write("wide.png", testpictures::PngBytes(testpictures::Quarters(512, 256))));
  const engine::Material& shown = *slime->GetComponent<engine::MeshRenderer>()->materials()[0];
  EXPECT_NEAR(shown.mainTextureScale.x, k * 0.5f, 1e-6f);
  EXPECT_NEAR(shown.mainTextureScale.y, k, 1e-6f);
  // At 512x256 the scale across is 0.5k, so the offset is 0.5 - 0.25k.
  EXPECT_NEAR(shown.mainTextureOffset.x, 0.5f - k * 0.25f, 1e-6f);
}

TEST_F(PhotoSlimeTest, CancellingTheGalleryToastsThePickersReason) {
  StartScene();
  photo->LoadAnImage();
  ASSERT_TRUE(NativeGallery::pickerOpen());
  NativeGallery::Cancel();
  // The reason reaches the toast only after the cancelled request has been settled.
  Settle();
  EXPECT_EQ(engine::Toast::Current(), "Cancelled picking image from gallery: the player closed the gallery");
  EXPECT_EQ(Shown(), first);
}

// One picture file that must be refused. The bytes are written under the given name, and the name
// alone can be the reason, as in the last row, where the bytes are a proper JPEG.
struct Refusal {
  const char* what;
  std::string name;
  std::vector<std::uint8_t> bytes;
};

TEST_F(PhotoSlimeTest, RefusedPicturesLeaveTheSlimeAsItWasWithALogLineAndAToast) {
  std::vector<std::uint8_t> corrupt = testpictures::JpegBytes(testpictures::Quarters(64, 64));
  // Half of the file keeps the opening bytes of a JPEG but loses the end of its data.
  corrupt.resize(corrupt.size() / 2);
  const std::vector<Refusal> cases = {
      {"corrupt", "corrupt.jpg", corrupt},
      {"one byte", "one.jpg", {0xFF}},
      {"huge", "huge.png", testpictures::PngClaiming(9000, 9000)},
      {"a name that is not UTF-8", "bad-\xff\xfe.jpg", testpictures::JpegBytes(testpictures::Quarters(32, 32))},
  };
  engine::PlayerPrefs::SetString("lang", "en");
  StartScene();
  // Every file goes through both sources on the same slime. No round puts the texture back, so a
  // single refusal that changed it would also fail the rounds after it.
  for (const bool fromCamera : {true, false})
    for (const Refusal& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (fromCamera ? " from the camera" : " from the gallery"));
      // The toast and the log are emptied each round, so what is found below was written for this
      // file.
      engine::Toast::Reset();
      log.clear();
      const std::string path = Write(c.name, c.bytes);
      if (fromCamera) {
        engine::Settings::Set("camera.picture", path);
        photo->OpenCamera();
        Settle();
      } else {
        PickFromGallery(path);
      }
      EXPECT_EQ(Shown(), first);
      EXPECT_TRUE(LoggedStart(LogLevel::Message, "Couldn't load texture from " + folder + "/"));
      EXPECT_TRUE(LoggedStart(LogLevel::Warning, "Picture: "));
      if (c.name == "huge.png") {
        EXPECT_TRUE(LoggedStart(LogLevel::Warning, "Picture: " + path + " was refused: the picture is too large"));
      }
      const std::string toast = engine::Toast::Current();
      EXPECT_EQ(toast.rfind("This picture can't be used: ", 0), 0u) << toast;
      EXPECT_EQ(toast.find("was loaded from gallery"), std::string::npos);
      EXPECT_EQ(toast.find("\xff"), std::string::npos);  // shown with U+FFFD
    }
  engine::PlayerPrefs::SetString("lang", "zh");
  engine::Toast::Reset();
  // The Chinese toast is compared whole: it names the file without its folder.
  PickFromGallery(Write("one.jpg", {0xFF}));
  EXPECT_EQ(engine::Toast::Current(), "这张图片无法使用：one.jpg");
}

TEST_F(PhotoSlimeTest, TheCoinTextFollowsTheStoreEveryFrame) {
  StartScene();
  EXPECT_EQ(coinsText->text, "0");
  AddCoins(7);
  // The label is refreshed by the frame, not by AddCoins itself.
  Frames(1);
  EXPECT_EQ(coinsText->text, "7");
}

// The click hides the panel at once, but the capture waits for the next frame, which also brings
// the panel back and opens the chooser. Each started share pays 100, even if the chooser is closed
// without sharing, so two make 200.
TEST_F(PhotoSlimeTest, TwoSharesPayTwoHundredAndThePictureNeverShowsThePanel) {
  StartScene();
  bool hiddenAtCapture = false;
  UseCapture(panel, &hiddenAtCapture);
  photo->OnScreenShotClick();
  EXPECT_FALSE(panel->activeSelf());
  Frames(1);
  EXPECT_TRUE(hiddenAtCapture);
  EXPECT_TRUE(panel->activeSelf());
  ASSERT_TRUE(NativeShare::chooserOpen());
  EXPECT_TRUE(fs::exists(NativeShare::lastPicturePath()));
  NativeShare::CloseChooser();  // the player closes it without sharing
  // Set back to false, so that the second capture has to prove the panel hidden again.
  hiddenAtCapture = false;
  photo->OnScreenShotClick();
  Frames(1);
  EXPECT_TRUE(hiddenAtCapture);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("coins", 0), 200);
}

TEST_F(PhotoSlimeTest, AShareTakesTheTextAsItsSubjectAndItsText) {
  StartScene();
  UseCapture(panel, nullptr);
  photo->text = "Gloopy";
  std::vector<std::string> opened;
  // The opener records the address and reports success, so no mail program is started.
  engine::Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  photo->OnScreenShotClick();
  Frames(1);
  ASSERT_TRUE(NativeShare::chooserOpen());
  engine::GameObject* chooser = engine::GameObject::Find(NativeShare::kChooserObject, false);
  ASSERT_NE(chooser, nullptr);
  chooser->FindDeep("Send By Mail")->GetComponent<engine::Button>()->Click();
  engine::Application::SetUrlOpener(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  // Only the start is compared. The text stands once as the subject and once as the body, where
  // %0A is the encoded line break before whatever follows.
  EXPECT_EQ(opened[0].rfind("mailto:?subject=Gloopy&body=Gloopy%0A", 0), 0u) << opened[0];
}

TEST_F(PhotoSlimeTest, AShareThatCannotStartBringsThePanelBackAndPaysNothing) {
  StartScene();
  UseCapture(panel, nullptr);
  photoObject->SetActive(false);  // the capture needs an active owner
  photo->OnScreenShotClick();
  // Checked before any frame runs: the failed click must itself undo the hiding, as no capture
  // will follow to do it.
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(LoggedStart(LogLevel::Error, "ShareScreenshot: "));
  // Gives a delayed payment the chance to show up before the coins are read.
  Frames(1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("coins", 0), 0);
}

// The scene's own guard: a share that cannot start in the picture scene itself (no panel to
// keep out of the picture) is reported under the button's operation, and nothing is shared.
TEST_F(PhotoSlimeTest, AShareWithoutItsPanelIsReportedAsTheButtonsOwnError) {
  StartScene();
  UseCapture(panel, nullptr);
  photo->ShareImagePanel = nullptr;
  photo->OnScreenShotClick();
  EXPECT_TRUE(LoggedStart(LogLevel::Error, "OnScreenShotClick: ShareImagePanel is not set"));
  // The missing panel is caught before the share is asked for, so the error carries the button's
  // name and the share logs none of its own.
  EXPECT_FALSE(LoggedStart(LogLevel::Error, "ShareScreenshot: "));
  Frames(2);
  EXPECT_FALSE(NativeShare::chooserOpen());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("coins", 0), 0);
}

TEST_F(PhotoSlimeTest, TheMainMenuAndShareButtonsClickAndTheMainMenuLoadsTheMainScene) {
  // The main scene is replaced by a small one under the same name, so that the load has something
  // to build.
  engine::SceneManager::AddToBuildList("mainScene", [](engine::Scene& s) { s.CreateObject("Main Marker"); });
  engine::GameObject* reporter = scene().CreateObject("StaticScript");
  auto* click = reporter->AddComponent<engine::AudioSource>();
  click->clip = std::make_shared<engine::AudioClip>();
  // The samples are silent, but the clip must not be empty if it is to be found playing after the
  // click.
  click->clip->samples.assign(44100, 0);
  reporter->AddComponent<StaticScript>()->adSrc = click;
  StartScene();
  photo->OnScreenShotClick();
  EXPECT_TRUE(click->isPlaying());
  // Without this stop, the sound of the share button could pass for that of the main menu button.
  click->Stop();
  photo->OnMainMenuClick();
  EXPECT_TRUE(click->isPlaying());
  // The new scene becomes the active one in the frame after the click.
  Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "mainScene");
}

}  // namespace
