// The camera: the stand-in picture, no camera at all, a platform's camera answering from its
// own thread or refusing, and what "busy" means.

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/platform/NativeCamera.h"
#include "platform/PlatformSet.h"
#include "engine/store/Settings.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

namespace {

using engine::CameraPermission;
using engine::CameraSource;
using engine::NativeCamera;

// Each test starts and ends with a reset camera and empty settings, because both are static and
// would carry over from one test to the next. Answers collect in taken, where an empty string
// stands for a request that took nothing, so an empty vector (no answer yet) and a vector holding
// "" mean different things.
class NativeCameraTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    NativeCamera::Reset();
    engine::Settings::Clear();
    engine::Settings::Set("camera.webcam", "false");  // whatever this machine has
    folder = temp.path();
    photo = folder + "/photo.jpg";
    testpictures::WriteBytes(photo, testpictures::JpegBytes(testpictures::Quarters(640, 480), 80));
  }
  void TearDown() override {
    NativeCamera::Reset();
    engine::Settings::Clear();
    EngineTest::TearDown();
  }
  // Lets the background finish, then the frame that delivers its answer.
  void Settle() {
    // The wait comes first so that the answer is ready when the frame runs; a frame run earlier
    // could pass before the work is done and deliver nothing.
    NativeCamera::WaitForBackgroundWork();
    Frames(1);
  }

  TempFolder temp{"gloopery-camera-"};
  std::string folder, photo;
  std::vector<std::string> taken;
  // The callback holds the fixture's this pointer, so a request must not outlive the fixture; the
  // Reset in TearDown drops one that is still waiting.
  NativeCamera::PictureCallback Record() {
    return [this](const std::string& path) { taken.push_back(path); };
  }
};

TEST_F(NativeCameraTest, TheStandInCameraHandsBackItsPictureReadyAtTheAskedSize) {
  // Replaces the small photo from SetUp with one larger than the asked size, so that it has to
  // shrink. The longer side becomes 512 and the shape is kept: 3000 * 512 / 4000 = 384.
  testpictures::WriteBytes(photo, testpictures::JpegBytes(testpictures::Quarters(4000, 3000), 80));
  engine::Settings::Set("camera.picture", photo);
  EXPECT_EQ(NativeCamera::source(), CameraSource::StandIn);
  EXPECT_EQ(NativeCamera::TakePicture(Record(), 512), CameraPermission::Granted);
  EXPECT_TRUE(NativeCamera::IsCameraBusy());
  EXPECT_TRUE(taken.empty());  // never inside the request
  Settle();
  ASSERT_EQ(taken, std::vector<std::string>{photo});
  EXPECT_FALSE(NativeCamera::IsCameraBusy());
  auto texture = NativeCamera::LoadImageAtPath(photo, 512);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 512);
  EXPECT_EQ(texture->height(), 384);
  // Another size is decoded afresh, not taken from the prepared one.
  auto small = NativeCamera::LoadImageAtPath(photo, 100);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width(), 100);
}

TEST_F(NativeCameraTest, WhileBusyAFurtherRequestIsDroppedAndOnlyTheFirstAnswers) {
  engine::Settings::Set("camera.picture", photo);
  NativeCamera::TakePicture(Record(), 512);
  NativeCamera::TakePicture(Record(), 512);
  Settle();
  // Two more frames give a wrongly queued second answer time to show up. The dropped request gets
  // no callback at all, not even one with an empty path.
  Frames(2);
  EXPECT_EQ(taken.size(), 1u);
  // Free again: the next request answers.
  NativeCamera::TakePicture(Record(), 512);
  Settle();
  EXPECT_EQ(taken.size(), 2u);
}

TEST_F(NativeCameraTest, WithoutACameraNothingIsTakenAndTheLogSaysSoOnce) {
  EXPECT_EQ(NativeCamera::source(), CameraSource::None);
  EXPECT_EQ(NativeCamera::sourceDescription(), "");
  // Permission and outcome are separate: the call is granted even with no camera, and only the
  // empty path delivered later tells the game that nothing was taken.
  EXPECT_EQ(NativeCamera::TakePicture(Record(), 512), CameraPermission::Granted);
  EXPECT_TRUE(NativeCamera::IsCameraBusy());
  Settle();
  EXPECT_EQ(taken, std::vector<std::string>{""});
  EXPECT_FALSE(NativeCamera::IsCameraBusy());
  NativeCamera::TakePicture(Record(), 512);
  Settle();
  int told = 0;
  // Each matching log entry adds 1, so two requests that share one message give a total of 1.
  for (const auto& e : log) told += e.text == "Camera: this computer has no camera; nothing was taken";
  EXPECT_EQ(told, 1);
}

TEST_F(NativeCameraTest, AMissingOrUnreachableStandInPictureTakesNothingWithAWarningThatSaysWhich) {
  // The link's target is relative to its own folder, so it points at itself. The name is there but
  // opening it fails, which must be reported differently from a file that does not exist.
  std::filesystem::create_symlink("loop.jpg", folder + "/loop.jpg");
  const struct {
    std::string picture;
    std::string says;
  } cases[] = {
      {folder + "/gone.jpg", "gone.jpg does not exist"},
      {folder + "/loop.jpg", "loop.jpg cannot be opened (Too many levels of symbolic links)"},
  };
  for (const auto& c : cases) {
    // Both lists are emptied for each case, so that the single warning and the last log entry
    // belong to this picture and not to the one before.
    taken.clear();
    log.clear();
    engine::Settings::Set("camera.picture", c.picture);
    NativeCamera::TakePicture(Record(), 512);
    Settle();
    EXPECT_EQ(taken, std::vector<std::string>{""});
    ASSERT_EQ(CountLevel(engine::LogLevel::Warning), 1) << c.says;
    EXPECT_NE(log.back().text.find(c.says), std::string::npos) << log.back().text;
  }
}

TEST_F(NativeCameraTest, AnUnreadablePictureGivesNoTextureAndItsReason) {
  const std::string broken = folder + "/broken.jpg";
  testpictures::WriteBytes(broken, {0xFF, 0xD8, 0xFF});
  engine::Settings::Set("camera.picture", broken);
  NativeCamera::TakePicture(Record(), 512);
  Settle();
  ASSERT_EQ(taken, std::vector<std::string>{broken});  // the camera took it; loading refuses it
  std::string why;
  EXPECT_EQ(NativeCamera::LoadImageAtPath(broken, 512, &why), nullptr);
  EXPECT_NE(why.find("damaged"), std::string::npos) << why;
}

TEST_F(NativeCameraTest, InARealTimeRunThePhotoIsTakenInTheBackground) {
  engine::Runtime::Get().SetFixedStep(0.0f);
  engine::Settings::Set("camera.picture", photo);
  NativeCamera::TakePicture(Record(), 512);
  Settle();
  ASSERT_EQ(taken, std::vector<std::string>{photo});
  ASSERT_TRUE(NativeCamera::LoadImageAtPath(photo, 512));
  // A Reset while the background works drops the answer too.
  NativeCamera::TakePicture(Record(), 512);
  NativeCamera::Reset();
  Settle();
  // The one entry is the first photo's; the second request added nothing.
  EXPECT_EQ(taken.size(), 1u);
}

TEST_F(NativeCameraTest, AResetForgetsTheRequestThatRuns) {
  engine::Settings::Set("camera.picture", photo);
  NativeCamera::TakePicture(Record(), 512);
  NativeCamera::Reset();
  // The reset frees the camera at once, before the background work has been waited for.
  EXPECT_FALSE(NativeCamera::IsCameraBusy());
  Settle();
  EXPECT_TRUE(taken.empty());
}

// A platform's camera that answers each photo from a thread of its own, once the test says.
struct FakeCamera final : engine::platform::CameraService {
  CameraPermission permission = CameraPermission::Granted;
  engine::platform::CameraShot shot;
  // Kept until Answer, so a test can look at the state between the request and its photo.
  std::function<void(engine::platform::CameraShot)> pending;
  int asked = 0;
  CameraSource source() override { return CameraSource::Webcam; }
  std::string description() override { return "Fake Cam (/dev/fake0)"; }
  // The permission is returned at once and does not depend on the shot, so a test can refuse and
  // still answer later.
  CameraPermission TakePhoto(std::function<void(engine::platform::CameraShot)> done) override {
    ++asked;
    pending = std::move(done);
    return permission;
  }
  // Joining the thread means the callback has finished when this returns, so a test can check the
  // result without a race. Call it once after each TakePhoto: the callback is moved out, and
  // calling an empty function would throw on the new thread and end the program.
  void Answer() {
    std::thread([done = std::move(pending), shot = shot] { done(shot); }).join();
  }
};

TEST_F(NativeCameraTest, APlatformCamerasPhotoReachesTheGameOnTheMainThreadReadyAtTheAskedSize) {
  auto fake = std::make_shared<FakeCamera>();
  testpictures::WriteBytes(photo, testpictures::JpegBytes(testpictures::Quarters(4000, 3000), 80));
  fake->shot.path = photo;
  engine::platform::PlatformSet set;
  set.camera = fake;
  engine::platform::Install(set);
  EXPECT_EQ(NativeCamera::source(), CameraSource::Webcam);
  EXPECT_EQ(NativeCamera::sourceDescription(), "Fake Cam (/dev/fake0)");

  const auto mainThread = std::this_thread::get_id();
  // Starts false, so the later check passes only if the callback ran, and ran on this thread.
  bool onMainThread = false;
  auto record = [&](const std::string& path) {
    taken.push_back(path);
    onMainThread = std::this_thread::get_id() == mainThread;
  };
  EXPECT_EQ(NativeCamera::TakePicture(record, 512), CameraPermission::Granted);
  // The dropped request is told Granted as well; only the fake's count shows that it never reached
  // the camera.
  EXPECT_EQ(NativeCamera::TakePicture(record, 512), CameraPermission::Granted);
  EXPECT_EQ(fake->asked, 1) << "one photo at a time";
  // Frames and background work alone cannot finish the request: it stays busy until the platform
  // answers.
  Settle();
  EXPECT_TRUE(taken.empty());
  EXPECT_TRUE(NativeCamera::IsCameraBusy());
  fake->Answer();
  EXPECT_TRUE(taken.empty()) << "never on the camera's thread";
  Settle();
  ASSERT_EQ(taken, std::vector<std::string>{photo});
  EXPECT_TRUE(onMainThread);
  EXPECT_FALSE(NativeCamera::IsCameraBusy());
  auto texture = NativeCamera::LoadImageAtPath(photo, 512);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 512);

  // The stand-in camera comes before the platform's.
  engine::Settings::Set("camera.picture", photo);
  EXPECT_EQ(NativeCamera::source(), CameraSource::StandIn);
  NativeCamera::TakePicture(Record(), 512);
  Settle();
  EXPECT_EQ(fake->asked, 1);
  EXPECT_EQ(taken.size(), 2u);
}

TEST_F(NativeCameraTest, ARefusedOrFailedPhotoAnswersNothingTakenWithItsReasonLogged) {
  auto fake = std::make_shared<FakeCamera>();
  fake->permission = CameraPermission::Denied;
  fake->shot.warning = "/dev/fake0 may not be opened";
  engine::platform::PlatformSet set;
  set.camera = fake;
  engine::platform::Install(set);
  // The refusal is returned straight away, but the callback still comes, with an empty path, once
  // the platform has answered.
  EXPECT_EQ(NativeCamera::TakePicture(Record(), 512), CameraPermission::Denied);
  fake->Answer();
  Settle();
  EXPECT_EQ(taken, std::vector<std::string>{""});
  ASSERT_EQ(CountLevel(engine::LogLevel::Warning), 1);
  EXPECT_EQ(log.back().text, "Camera: /dev/fake0 may not be opened; nothing was taken");
  // An answer that comes after the camera was reset (a new set installed) is dropped.
  fake->permission = CameraPermission::Granted;
  NativeCamera::TakePicture(Record(), 512);
  NativeCamera::Reset();
  fake->Answer();
  Settle();
  // Still the one empty answer from the refused photo. The fake kept its callback across the reset
  // and called it, but nothing reached the game.
  EXPECT_EQ(taken.size(), 1u);
}

}  // namespace
