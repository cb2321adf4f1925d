// The desktop gallery: which files it lists, its picker (thumbnails, picking, cancelling, a
// folder of hundreds), and the scripted pick.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/NativeGallery.h"
#include "engine/store/Settings.h"
#include "engine/ui/Ui.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"
#include "support/QueueInput.h"

namespace {

using engine::NativeGallery;
namespace fs = std::filesystem;

class NativeGalleryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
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
  EXPECT_EQ(NativeGallery::ListPictures(folder), want);
  EXPECT_TRUE(NativeGallery::ListPictures(folder + "/missing").empty());
}

TEST_F(NativeGalleryTest, APickedTileAnswersOnceWithItsPictureAtTheAskedSize) {
  const std::string path = Add("beach.jpg", 4000, 3000);
  Open();
  ASSERT_NE(Picker(), nullptr);
  EXPECT_TRUE(NativeGallery::pickerOpen());
  ASSERT_NE(Tile("beach.jpg"), nullptr);
  Settle(2);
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
  NativeGallery::Pick(path);
  Settle();
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].LoadTexture()->width(), 512);
}

TEST_F(NativeGalleryTest, CancelAnswersWithItsReasonAndAnEmptyFolderSaysSo) {
  Open();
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
  NativeGallery::Pick(path);
  Settle();
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].LoadTexture(), nullptr);
  EXPECT_NE(picked[0].error.find("too short"), std::string::npos) << picked[0].error;
}

TEST_F(NativeGalleryTest, TheScriptedPickAnswersWithoutAPicker) {
  const std::string path = Add("chosen.png", 512, 384);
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
  Open();
  Settle();
  EXPECT_EQ(errors, std::vector<std::string>{"the gallery is already open"});
  engine::Destroy(Picker());
  Frames(1);
  errors.clear();
  Open();
  EXPECT_NE(Picker(), nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(NativeGalleryTest, HundredsOfPicturesFillInAFewAFrameAndOnlyVisibleRowsDraw) {
  for (int i = 0; i < 300; ++i) Add("p" + std::to_string(1000 + i) + ".png", 24, 16, i);
  Open();
  NativeGallery::WaitForBackgroundWork();
  Frames(1);
  int withThumbnail = 0;
  for (int i = 0; i < 300; ++i) withThumbnail += HasThumbnail("p" + std::to_string(1000 + i) + ".png");
  EXPECT_GT(withThumbnail, 0);
  EXPECT_LE(withThumbnail, 6);  // a burst never lands in one frame
  Frames(60);
  withThumbnail = 0;
  for (int i = 0; i < 300; ++i) withThumbnail += HasThumbnail("p" + std::to_string(1000 + i) + ".png");
  EXPECT_EQ(withThumbnail, 300);
  // The first rows show through the grid's window, the last ones are not drawn.
  EXPECT_TRUE(Tile("p1000.png")->activeSelf());
  EXPECT_FALSE(Tile("p1299.png")->activeSelf());
}

}  // namespace
