// The desktop gallery: which folder and files it lists, its picker (listed and thumbnailed in
// the background, picking, cancelling, a folder of hundreds or of more than it lists), and the
// scripted pick.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/platform/NativeGallery.h"
#include "engine/platform/Platform.h"
#include "engine/render/PictureFile.h"
#include "platform/InGamePicker.h"
#include "platform/desktop/DesktopServices.h"
#include "engine/store/Settings.h"
#include "engine/ui/Ui.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"
#include "support/QueueInput.h"

namespace {

using engine::NativeGallery;
using engine::platform::InGamePicker;
namespace fs = std::filesystem;

class NativeGalleryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::InstallDesktopPlatform();
    NativeGallery::Reset();
    engine::Settings::Clear();
    folder = temp.path();
    engine::Settings::Set("gallery.folder", folder);
  }
  void TearDown() override {
    NativeGallery::Reset();
    engine::Settings::Clear();
    EngineTest::TearDown();
  }
  // A picture file whose modification time is `age` seconds before a fixed moment.
  std::string Add(const std::string& name, int width, int height, int age = 0) {
    const std::string path = folder + "/" + name;
    const auto picture = testpictures::Quarters(width, height);
    const bool png = name.size() > 4 && (name.substr(name.size() - 4) == ".png" || name.substr(name.size() - 4) == ".PNG");
    testpictures::WriteBytes(path, png ? testpictures::PngBytes(picture) : testpictures::JpegBytes(picture));
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1) - std::chrono::seconds(age));
    return path;
  }
  void Open() {
    NativeGallery::GetImageFromGallery([this](const engine::PickedImage& image) { picked.push_back(image); },
                                       [this](const std::string& error) { errors.push_back(error); }, 512);
  }
  void Settle(int frames = 1) {
    NativeGallery::WaitForBackgroundWork();
    Frames(frames);
  }
  engine::GameObject* Picker() const { return engine::SceneManager::GetActiveScene().FindRoot(NativeGallery::kPickerObject); }
  engine::GameObject* Tile(const std::string& name) const {
    engine::GameObject* picker = Picker();
    return picker ? picker->FindDeep(name) : nullptr;
  }
  std::string LabelText(const char* name) const {
    engine::GameObject* picker = Picker();
    engine::GameObject* label = picker ? picker->FindDeep(name) : nullptr;
    return label ? label->GetComponent<engine::Text>()->text : std::string();
  }
  bool HasThumbnail(const std::string& name) const {
    engine::GameObject* tile = Tile(name);
    engine::GameObject* thumb = tile ? tile->FindDeep("Thumbnail") : nullptr;
    return thumb && thumb->GetComponent<engine::Image>()->sprite != nullptr;
  }

  TempFolder temp{"gloopery-gallery-"};
  std::string folder;
  std::vector<engine::PickedImage> picked;
  std::vector<std::string> errors;
};

TEST_F(NativeGalleryTest, ListsPngAndJpegFilesNewestFirstAndNothingElse) {
  Add("old.jpg", 8, 8, 30);
  Add("new.PNG", 8, 8, 0);
  Add("middle.jpeg", 8, 8, 10);
  Add("notes.txt", 8, 8);
  fs::create_directories(folder + "/folder.jpg");
  ::mkfifo((folder + "/pipe.png").c_str(), 0600);
  const std::vector<std::string> want = {folder + "/new.PNG", folder + "/middle.jpeg", folder + "/old.jpg"};
  EXPECT_EQ(InGamePicker::ListPictures(folder), want);
  EXPECT_TRUE(InGamePicker::ListPictures(folder + "/missing").empty());
}

// A big folder takes a while to list: the picker opens at once saying so, and the tiles come
// in a later frame, the frame never waiting for the folder.
TEST_F(NativeGalleryTest, ThePickerOpensAtOnceAndItsFolderIsListedInTheBackground) {
  Add("beach.jpg", 8, 8);
  Open();
  ASSERT_NE(Picker(), nullptr);
  EXPECT_TRUE(NativeGallery::pickerOpen());
  EXPECT_EQ(Tile("beach.jpg"), nullptr) << "the folder was listed inside the frame that opened the picker";
  EXPECT_EQ(LabelText("Loading"), "Loading...");
  Settle();
  ASSERT_NE(Tile("beach.jpg"), nullptr);
  EXPECT_EQ(Picker()->FindDeep("Loading"), nullptr);
  EXPECT_EQ(Picker()->FindDeep("Count"), nullptr) << "a folder listed whole says no count";
  // A picker closed before its list came builds nothing.
  NativeGallery::Cancel();
  Frames(1);
  Open();
  NativeGallery::Cancel();
  Settle(2);
  EXPECT_EQ(Picker(), nullptr);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(NativeGalleryTest, AFolderOfMoreThanItListsSaysHowManyOfHowManyAreShown) {
  // Files by their names only: the listing never opens them, and a thumbnail that cannot be
  // made leaves its tile plain.
  const int total = InGamePicker::kMaxListed + 26;
  for (int i = 0; i < total; ++i) std::ofstream(folder + "/p" + std::to_string(10000 + i) + ".png") << "x";
  std::size_t found = 0;
  EXPECT_EQ(InGamePicker::ListPictures(folder, &found).size(), static_cast<std::size_t>(InGamePicker::kMaxListed));
  EXPECT_EQ(found, static_cast<std::size_t>(total));
  Open();
  Settle();
  EXPECT_EQ(LabelText("Count"), "2000 of 2026 pictures");
  NativeGallery::Cancel();
  Settle();
  NativeGallery::SetTexts({"我的图片", "取消", "这里还没有图片", "加载中…", "closed", "共 {1} 张图片，显示最新的 {0} 张"});
  Open();
  EXPECT_EQ(LabelText("Loading"), "加载中…");
  Settle();
  EXPECT_EQ(LabelText("Count"), "共 2026 张图片，显示最新的 2000 张");
}

// The gallery and the share look for the player's pictures folder the same way: the
// environment's XDG_PICTURES_DIR, else the desktop's user-dirs file, else ~/Pictures.
TEST_F(NativeGalleryTest, TheGalleryAndTheShareFindThePicturesFolderByOneRule) {
  engine::Settings::Clear();  // no gallery.folder
  struct SavedEnv {
    const char* name;
    std::optional<std::string> value;
    explicit SavedEnv(const char* n) : name(n) {
      if (const char* v = std::getenv(n)) value = v;
    }
    ~SavedEnv() { value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name); }
  };
  const SavedEnv savedHome("HOME"), savedConfig("XDG_CONFIG_HOME"), savedPictures("XDG_PICTURES_DIR");
  const std::string home = folder + "/home";
  fs::create_directories(home + "/.config");
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  engine::Application::SetPicturesPath({});
  struct Case {
    const char* what;
    const char* env;       // XDG_PICTURES_DIR, or none
    const char* userDirs;  // the user-dirs file's line, or no file
    std::string want;
  };
  const Case cases[] = {
      {"nothing set", nullptr, nullptr, home + "/Pictures"},
      {"the user-dirs file", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", home + "/Bilder"},
      {"the environment", "/srv/pics", nullptr, "/srv/pics"},
      {"the environment before the file", "/srv/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/srv/pics"},
      {"a relative environment value is no folder", "pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", home + "/Bilder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.env ? ::setenv("XDG_PICTURES_DIR", c.env, 1) : ::unsetenv("XDG_PICTURES_DIR");
    fs::remove(home + "/.config/user-dirs.dirs");
    if (c.userDirs) std::ofstream(home + "/.config/user-dirs.dirs") << "# written by the desktop\n" << c.userDirs << "\n";
    EXPECT_EQ(engine::platform::DesktopGalleryFolder(), c.want);
    if (c.want.rfind(home, 0) == 0) {
      EXPECT_EQ(engine::Application::picturesPath(), c.want + "/Gloopery");
    }
  }
}

TEST_F(NativeGalleryTest, APickedTileAnswersOnceWithItsPictureAtTheAskedSize) {
  const std::string path = Add("beach.jpg", 4000, 3000);
  Open();
  ASSERT_NE(Picker(), nullptr);
  EXPECT_TRUE(NativeGallery::pickerOpen());
  Settle(2);
  ASSERT_NE(Tile("beach.jpg"), nullptr);
  EXPECT_TRUE(HasThumbnail("beach.jpg"));

  Tile("beach.jpg")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(NativeGallery::pickerOpen());
  EXPECT_TRUE(picked.empty());  // the picture is decoded first, off the frame
  Settle();
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].path, path);
  ASSERT_TRUE(picked[0].LoadTexture());
  EXPECT_EQ(picked[0].LoadTexture()->width(), 512);
  EXPECT_EQ(picked[0].LoadTexture()->height(), 384);
  EXPECT_TRUE(errors.empty());
  Frames(1);
  EXPECT_EQ(Picker(), nullptr);
}

TEST_F(NativeGalleryTest, InARealTimeRunThumbnailsAndThePickAreMadeInTheBackground) {
  engine::Runtime::Get().SetFixedStep(0.0f);
  const std::string path = Add("beach.jpg", 640, 480);
  Open();
  Settle(2);
  EXPECT_TRUE(HasThumbnail("beach.jpg"));
  Tile("beach.jpg")->GetComponent<engine::Button>()->Click();
  Settle();
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].LoadTexture()->width(), 512);
}

TEST_F(NativeGalleryTest, CancelAnswersWithItsReasonAndAnEmptyFolderSaysSo) {
  Open();
  Settle();
  ASSERT_NE(Picker(), nullptr);
  EXPECT_NE(Picker()->FindDeep("Empty"), nullptr);
  Picker()->FindDeep("Cancel")->GetComponent<engine::Button>()->Click();
  Settle();
  EXPECT_EQ(errors, std::vector<std::string>{"the player closed the gallery"});
  EXPECT_TRUE(picked.empty());
  // The picker's texts are the game's.
  NativeGallery::SetTexts({"我的图片", "取消", "这里还没有图片", "加载中…", "closed"});
  Open();
  EXPECT_EQ(Picker()->FindDeep("Title")->GetComponent<engine::Text>()->text, "我的图片");
  NativeGallery::Cancel();
  Settle();
  EXPECT_EQ(errors.back(), "closed");
  // The back key cancels too.
  Open();
  support::QueueKey(engine::InputEvent::Type::KeyDown, engine::Key::Escape);
  Settle(2);
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_FALSE(NativeGallery::pickerOpen());
}

TEST_F(NativeGalleryTest, AnUnreadablePickStillAnswersAsAPickWithoutAPicture) {
  const std::string path = folder + "/broken.jpg";
  testpictures::WriteBytes(path, {0xFF});
  Open();
  Settle();
  Tile("broken.jpg")->GetComponent<engine::Button>()->Click();
  Settle();
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].LoadTexture(), nullptr);
  EXPECT_NE(picked[0].error.find("too short"), std::string::npos) << picked[0].error;
}

TEST_F(NativeGalleryTest, TheScriptedPickAnswersWithoutAPicker) {
  const std::string path = Add("chosen.png", 512, 384);
  // Must be set before Open, which then answers with this file and makes no picker.
  engine::Settings::Set("gallery.pick", path);
  Open();
  EXPECT_EQ(Picker(), nullptr);
  Settle();
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].path, path);
  EXPECT_EQ(picked[0].LoadTexture()->width(), 512);
}

TEST_F(NativeGalleryTest, OnePickAtATimeButAPickerThatWentWithItsSceneAsksNothing) {
  Open();
  // The second request is refused while the first picker stays open.
  Open();
  Settle();
  EXPECT_EQ(errors, std::vector<std::string>{"the gallery is already open"});
  // Removes the picker without telling the gallery, as a scene change would; the frame after it
  // carries out the removal.
  engine::Destroy(Picker());
  Frames(1);
  errors.clear();
  Open();
  EXPECT_NE(Picker(), nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(NativeGalleryTest, HundredsOfPicturesFillInAFewAFrameAndOnlyVisibleRowsDraw) {
  // The age grows with i, so p1000 is the newest and comes first, and p1299 comes last.
  for (int i = 0; i < 300; ++i) Add("p" + std::to_string(1000 + i) + ".png", 24, 16, i);
  Open();
  // With all background work finished, thumbnails still missing after one frame are held back by
  // the limit per frame, not by slow decoding.
  NativeGallery::WaitForBackgroundWork();
  Frames(1);
  int withThumbnail = 0;
  for (int i = 0; i < 300; ++i) withThumbnail += HasThumbnail("p" + std::to_string(1000 + i) + ".png");
  EXPECT_GT(withThumbnail, 0);
  EXPECT_LE(withThumbnail, 6);  // a burst never lands in one frame
  // At six a frame, 60 frames have room for 360 thumbnails, enough for the 300 here.
  Frames(60);
  withThumbnail = 0;
  for (int i = 0; i < 300; ++i) withThumbnail += HasThumbnail("p" + std::to_string(1000 + i) + ".png");
  EXPECT_EQ(withThumbnail, 300);
  // The first rows show through the grid's window, the last ones are not drawn.
  EXPECT_TRUE(Tile("p1000.png")->activeSelf());
  // The tile has its thumbnail by now, so being inactive is about its row lying outside the
  // window, not about loading.
  EXPECT_FALSE(Tile("p1299.png")->activeSelf());
}

// Another platform's gallery, as the engine's side sees it: it answers with bytes instead of a
// file, or with a reason, and holds its answer until the test gives it.
struct FakeGallery final : engine::platform::GalleryService {
  std::function<void(engine::platform::GalleryChoice)> done;
  engine::GalleryTexts texts;
  void Choose(const engine::GalleryTexts& t, std::function<void(engine::platform::GalleryChoice)> d) override {
    texts = t;
    done = std::move(d);
  }
  bool open() override { return static_cast<bool>(done); }
  void Cancel() override { Answer({{}, {}, texts.cancelledReason, {}}); }
  void Reset() override { done = nullptr; }
  void Answer(engine::platform::GalleryChoice choice) {
    auto d = std::exchange(done, nullptr);
    if (d) d(std::move(choice));
  }
};

class GallerySeamTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::platform::PlatformSet set;
    set.gallery = fake;
    engine::platform::Install(set);
  }
  void Open() {
    NativeGallery::GetImageFromGallery([this](const engine::PickedImage& image) { picked.push_back(image); },
                                       [this](const std::string& error) { errors.push_back(error); }, 512);
  }
  void Settle() {
    NativeGallery::WaitForBackgroundWork();
    Frames(1);
  }
  std::shared_ptr<FakeGallery> fake = std::make_shared<FakeGallery>();
  std::vector<engine::PickedImage> picked;
  std::vector<std::string> errors;
};

TEST_F(GallerySeamTest, PictureBytesGoThroughTheSameChecksAndDecoderAsAFile) {
  NativeGallery::SetTexts({"Mine", "Close", "", "", "closed by the player"});
  Open();
  EXPECT_EQ(fake->texts.title, "Mine");
  EXPECT_TRUE(NativeGallery::pickerOpen());
  Open();  // one pick at a time
  Settle();
  EXPECT_EQ(errors, std::vector<std::string>{"the gallery is already open"});
  fake->Answer({"beach.jpg", testpictures::JpegBytes(testpictures::Quarters(4000, 3000)), {}, {}});
  EXPECT_TRUE(picked.empty());
  Settle();
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].path, "beach.jpg");
  ASSERT_TRUE(picked[0].LoadTexture());
  EXPECT_EQ(picked[0].LoadTexture()->width(), 512);
  EXPECT_EQ(picked[0].LoadTexture()->height(), 384);

  // Damaged bytes are refused as a damaged file is, with the reason.
  Open();
  fake->Answer({"broken.png", {0x89, 'P', 'N', 'G'}, {}, {}});
  Settle();
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_EQ(picked[1].LoadTexture(), nullptr);
  EXPECT_FALSE(picked[1].error.empty());
  // A cancel is the gallery's error with its reason.
  Open();
  NativeGallery::Cancel();
  Settle();
  EXPECT_EQ(errors.back(), "closed by the player");
}

// A platform that copies the chosen file in (the browser) refuses one it will not bring in
// before it reads it: the game hears a pick without a picture and that reason, as from a
// failed decode, and nothing is decoded even where the path holds a good picture.
TEST_F(GallerySeamTest, AFileRefusedBeforeItIsReadAnswersAsAPickWithTheRefusal) {
  const TempFolder folder;
  const std::string good = folder.path() + "/good.png";
  testpictures::WriteBytes(good, testpictures::PngBytes(testpictures::Quarters(8, 8)));
  Open();
  fake->Answer({good, {}, {}, engine::PictureFile::FileTooLarge(engine::PictureFile::kMaxFileBytes + 1)});
  Settle();
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(picked[0].path, good);
  EXPECT_EQ(picked[0].LoadTexture(), nullptr);
  EXPECT_EQ(picked[0].error, "the file is too large (41 MiB; at most 40 MiB)");
  EXPECT_FALSE(NativeGallery::pickerOpen());
}

TEST_F(GallerySeamTest, AnAnswerFromASetThatWasReplacedIsDroppedAndTheNullGallerySaysItHasNone) {
  Open();
  auto late = std::move(fake->done);
  engine::InstallNullPlatform();
  late({"beach.jpg", testpictures::PngBytes(testpictures::Quarters(8, 8)), {}, {}});
  Settle();
  EXPECT_TRUE(picked.empty());
  EXPECT_TRUE(errors.empty());
  Open();
  EXPECT_TRUE(errors.empty());  // never inside the call
  Settle();
  Frames(1);
  EXPECT_EQ(errors, std::vector<std::string>{"there are no pictures here"});
  EXPECT_FALSE(NativeGallery::pickerOpen());
}

}  // namespace
