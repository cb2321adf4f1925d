// The play scene's header bar: the coin total, the way home and the screenshot share.
#include <ctime>
#include <filesystem>

#include "engine/platform/NativeShare.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "game/data/Coins.h"
#include "game/diagnostics/StaticScript.h"
#include "game/play/GameManager.h"
#include "game/play/PlayFixture.h"
#include "game/play/ShareScreenshot.h"
#include "game/interface/LocalizationManager.h"
#include "support/PlatformFakes.h"

namespace {

using engine::LogLevel;
using engine::NativeShare;

// Puts a header bar with a coin label and a GameManager on top of the play scene, and lets the
// tests call the manager's button handlers directly. Payments are read back from the stored coin
// count, not from the label. A share starts in OnScreenShotClick and finishes in the next frame,
// so tests run one frame before they look at the chooser, the coins or the restored header.
class HeaderTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    making->SetEnabled(false);
    // At 0.02 s a frame, 600 s is 30000 frames, so the time-up step cannot come in the few frames
    // a test runs; the fixture's own 5 s would be 250.
    timer->timeMaxInSeconds = 600;
    header = scene().CreateObject("Header");
    engine::GameObject* label = header->CreateChild("Coins Text");
    label->AddComponent<engine::RectTransform>();
    coinsText = label->AddComponent<engine::Text>();
    managerObject = scene().CreateObject("GameManager");
    manager = managerObject->AddComponent<GameManager>();
    manager->coinsText = coinsText;
    manager->headerPanel = header;
    manager->text = "My slime";
  }
  // A frame capture as a renderer would give it.
  static void UseCapture() {
    NativeShare::SetCaptureForTests([](engine::Texture2D& out) {
      out.Resize(6, 4);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) out.SetPixel(x, y, {40 * x, 60 * y, 200, 255});
      return true;
    });
  }
  // Looks the chooser up afresh on each call, because closing it removes its object from the
  // scene. Gives null when the chooser is shut, has no object of that name, or the object carries
  // no Button.
  engine::Button* ChooserButton(const char* name) {
    engine::GameObject* chooser = scene().FindRoot(NativeShare::kChooserObject);
    if (!chooser) return nullptr;
    engine::GameObject* object = chooser->FindDeep(name);
    return object ? object->GetComponent<engine::Button>() : nullptr;
  }

  engine::GameObject* header = nullptr;
  engine::Text* coinsText = nullptr;
  engine::GameObject* managerObject = nullptr;
  GameManager* manager = nullptr;
};

TEST_F(HeaderTest, StartReportsStateTwoAndTheCoinTextFollowsTheStoreEveryFrame) {
  Frames(1);
  EXPECT_TRUE(Logged(LogLevel::Message, "changeState2"));
  EXPECT_EQ(coinsText->text, "0");
  AddCoins(5);
  Frames(1);
  EXPECT_EQ(coinsText->text, "5");
  // Written straight to the store, past AddCoins, so the label can only be right if it reads the
  // store itself.
  engine::PlayerPrefs::SetInt("coins", 12345);
  Frames(1);
  EXPECT_EQ(coinsText->text, "12345");
}

TEST_F(HeaderTest, HomeAndShareClickAndTheCoinVideoMakesNoSound) {
  // The home row asks for this scene, but no frame runs in this test, so the load stays pending
  // and the later rows still have their objects.
  engine::SceneManager::AddToBuildList("mainScene", [](engine::Scene& s) { s.CreateObject("Main Marker"); });
  engine::GameObject* reporter = scene().CreateObject("StaticScript");
  auto* click = reporter->AddComponent<engine::AudioSource>();
  click->clip = std::make_shared<engine::AudioClip>();
  click->clip->samples.assign(4410, 0);
  reporter->AddComponent<StaticScript>()->adSrc = click;
  struct Case {
    const char* button;
    void (*press)(GameManager&);
    bool clicks;
  };
  const Case cases[] = {
      {"home", [](GameManager& m) { m.ClickOnHomeButton(); }, true},
      {"share", [](GameManager& m) { m.OnScreenShotClick(); }, true},
      {"coin video", [](GameManager& m) { m.VideoGetCoins(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each row starts from silence; otherwise the share row's click would still be playing when
    // the coin video row expects none.
    click->Stop();
    c.press(*manager);
    EXPECT_EQ(click->isPlaying(), c.clicks);
  }
}

TEST_F(HeaderTest, HomeAsksForTheMainSceneThenReportsStateFive) {
  engine::SceneManager::AddToBuildList("mainScene", [](engine::Scene& s) { s.CreateObject("Main Marker"); });
  bool loadPendingAtReport = false;
  // The callback looks at the pending load at the very moment the message is logged, which proves
  // the order: load asked for first, state reported second. It writes to a local by reference, so
  // it must be unsubscribed before the test returns.
  const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) {
    if (e.text == "changeState5") loadPendingAtReport = engine::SceneManager::HasPendingLoad();
  });
  manager->ClickOnHomeButton();
  engine::Log::Unsubscribe(id);
  EXPECT_TRUE(loadPendingAtReport);
  Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "mainScene");
}

TEST_F(HeaderTest, AShareThatReachesTheChooserPaysAHundredAlsoWhenCancelled) {
  UseCapture();
  manager->OnScreenShotClick();
  EXPECT_FALSE(header->activeSelf());  // hidden for the picture
  EXPECT_EQ(Coins(), 0);
  Frames(1);
  EXPECT_TRUE(header->activeSelf());
  ASSERT_TRUE(NativeShare::chooserOpen());
  // The reward is already there while the chooser is open and nothing has been picked, so
  // cancelling later neither adds to it nor takes it back.
  EXPECT_EQ(Coins(), kShareReward);
  const std::string first = NativeShare::lastPicturePath();
  EXPECT_EQ(std::filesystem::path(first).parent_path(), std::filesystem::path(folder + "/Pictures"));
  auto picture = engine::Texture2D::LoadFile(first);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 6);

  engine::Button* cancel = ChooserButton("Cancel");
  ASSERT_NE(cancel, nullptr);
  cancel->Click();
  // The frame lets the closed chooser's object leave the scene before the lookup below.
  Frames(1);
  EXPECT_FALSE(NativeShare::chooserOpen());
  EXPECT_EQ(scene().FindRoot(NativeShare::kChooserObject), nullptr);
  EXPECT_EQ(Coins(), kShareReward);

  manager->OnScreenShotClick();
  Frames(1);
  EXPECT_EQ(Coins(), 2 * kShareReward);
  // Two shares this close together usually fall in the same second, so a name made from the second
  // alone would repeat.
  EXPECT_NE(NativeShare::lastPicturePath(), first);  // never over an earlier picture
}

TEST_F(HeaderTest, ASharedPictureNeverGoesThroughALinkPlantedAtItsName) {
  UseCapture();
  const std::string pictures = folder + "/Pictures";
  std::filesystem::create_directories(pictures);
  // Links to a file that does not exist yet: a write through one would create it.
  const std::string target = folder + "/planted-target";
  // The picture is named after the second it is taken in: plant a link at every name the
  // next few seconds could give.
  const std::time_t now = std::time(nullptr);
  // Covers the names for now to now + 4, so the share meets a link even if the clock ticks on
  // before the picture is saved.
  for (std::time_t t = now; t < now + 5; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    std::filesystem::create_symlink(target, pictures + "/Screenshot_" + stamp + ".png");
  }
  manager->OnScreenShotClick();
  Frames(1);
  ASSERT_TRUE(NativeShare::chooserOpen());
  const std::string written = NativeShare::lastPicturePath();
  // is_symlink looks at the entry itself, while exists follows links; that is why the target is
  // checked by its own path below.
  EXPECT_FALSE(std::filesystem::is_symlink(written)) << written;
  // Shows that a real picture was saved; without it the two link checks could pass with nothing
  // written.
  EXPECT_TRUE(engine::Texture2D::LoadFile(written));
  EXPECT_FALSE(std::filesystem::exists(target)) << "the picture went through a planted link";
}

TEST_F(HeaderTest, OpenPictureHandsThePathToTheOpenerAndClosesTheChooser) {
  UseCapture();
  const auto opener = InstallDesktopWithRecordingOpener();
  // A reference into the opener's own list, so the path recorded by the click below shows up here;
  // opener has to stay alive as long as it is used.
  const std::vector<std::string>& opened = opener->opened;
  manager->OnScreenShotClick();
  Frames(1);
  engine::Button* open = ChooserButton("Open Picture");
  ASSERT_NE(open, nullptr);
  open->Click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], NativeShare::lastPicturePath());
  EXPECT_FALSE(NativeShare::chooserOpen());
}

TEST_F(HeaderTest, WithoutAPictureTheChooserStaysShutNothingIsPaidAndTheHeaderComesBack) {
  // The null backend draws nothing, so there is nothing to capture.
  manager->OnScreenShotClick();
  Frames(1);
  EXPECT_TRUE(header->activeSelf());
  EXPECT_FALSE(NativeShare::chooserOpen());
  EXPECT_EQ(Coins(), 0);
  // A missing picture counts as a warning, exactly one, and not as an error.
  EXPECT_EQ(CountLevel(LogLevel::Warning), 1);
  EXPECT_EQ(CountLevel(LogLevel::Error), 0);
}

TEST_F(HeaderTest, AnErrorStartingTheCaptureShowsTheHeaderAtOnceAndIsReported) {
  UseCapture();
  // Hidden by hand beforehand, so finding it active afterwards proves that the failed start itself
  // showed it again.
  header->SetActive(false);
  managerObject->SetActive(false);  // a hidden owner cannot run the capture
  ShareScreenshot(*manager, "My slime", "My slime", header);
  EXPECT_TRUE(header->activeSelf());
  EXPECT_TRUE(LoggedStart(LogLevel::Error, "ShareScreenshot: "));
  Frames(1);
  EXPECT_FALSE(NativeShare::chooserOpen());
  EXPECT_EQ(Coins(), 0);
}

}  // namespace

namespace {

// The chooser speaks the player's language, but for its title, "Share via..." in every
// language; everything on it sits inside its panel.
TEST_F(HeaderTest, TheChooserIsInThePlayersLanguageAndFitsItsPanel) {
  engine::Screen::SetSize(540, 960);
  // The table below is this test's own: later tests of the process read the game's again.
  struct OwnTable {
    // A destructor, so the clean-up also runs when an ASSERT leaves the test early.
    ~OwnTable() {
      engine::Resources::UnregisterText("lang");
      LocalizationManager::ResetForTests();
    }
  } ownTable;
  // Each line is key=Chinese=English. The title has a Chinese entry too, so the English title
  // expected below shows that the entry is not used.
  engine::Resources::RegisterText("lang",
                                  "share_via=分享到…=Share via...\nshare_open=打开图片=Open picture\n"
                                  "share_mail=通过邮件发送=Send by mail\nshare_cancel=取消=Cancel\n"
                                  "share_saved=已保存为=Saved to\nshare_in_folder=图片在图片文件夹里=In your pictures");
  engine::PlayerPrefs::SetString("lang", "zh");
  // Comes after the table and the language are set, so that the lookups start from both.
  LocalizationManager::ResetForTests();
  UseCapture();
  InstallDesktopWithRecordingOpener(false);
  manager->OnScreenShotClick();
  Frames(1);
  engine::GameObject* chooser = scene().FindRoot(NativeShare::kChooserObject);
  ASSERT_NE(chooser, nullptr);
  engine::GameObject* panel = chooser->Find("Panel");
  ASSERT_NE(panel, nullptr);
  auto textOf = [&](const char* path) { return panel->Find(path)->GetComponent<engine::Text>()->text; };
  EXPECT_EQ(textOf("Title"), "Share via...");
  EXPECT_EQ(textOf("Open Picture/Text"), "打开图片");
  EXPECT_EQ(textOf("Send By Mail/Text"), "通过邮件发送");
  EXPECT_EQ(textOf("Cancel/Text"), "取消");
  // rfind with position 0 can match only at the start, so this is a prefix test; the time stamp
  // after it differs from run to run.
  EXPECT_EQ(textOf("Saved").rfind("已保存为 Screenshot_", 0), 0u) << textOf("Saved");

  // CanvasRect holds x, y, width and height, so x + z is the right edge and y + w the top: x 10
  // with width 100 ends at 110.
  const glm::vec4 outer = panel->GetComponent<engine::RectTransform>()->CanvasRect();
  // Only the panel's direct children are measured, not the labels inside the buttons.
  for (const auto& child : panel->children()) {
    const glm::vec4 r = child->GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_GE(r.x, outer.x) << child->name;
    EXPECT_GE(r.y, outer.y) << child->name;
    EXPECT_LE(r.x + r.z, outer.x + outer.z) << child->name;
    EXPECT_LE(r.y + r.w, outer.y + outer.w) << child->name;
  }

  ChooserButton("Open Picture")->Click();  // no program can open it: the toast says where it is
  Frames(1);
  EXPECT_EQ(engine::Toast::Current(), "图片在图片文件夹里");
  engine::Resources::UnregisterText("lang");
}

}  // namespace
