// Sharing a screenshot with the real renderer off-screen: the picture is the game as drawn,
// without the toast that is up at that moment, while the screen keeps showing the toast.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeShare.h"
#include "engine/platform/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"
#include "support/OffscreenRenderer.h"
#include "support/TempFolder.h"

namespace {

using engine::Texture2D;

class Sharer : public engine::Component {};

// The frame before the toast, and the frame of a share made while the toast is up.
struct ShareWithAToast {
  Texture2D plain;
  Texture2D screen;
};

class ShareCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!StartOffscreenRenderer({})) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here";
    engine::InstallDesktopPlatform();
    engine::Application::SetPicturesPath(pictures_.path());
    // The backend's own read-back, kept for the test to look at.
    engine::NativeShare::SetCaptureForTests([this](Texture2D& out) {
      const bool read = engine::Runtime::Get().backend().ReadPixels(out);
      if (read) shared = out;
      return read;
    });
  }
  void TearDown() override {
    engine::NativeShare::Reset();
    engine::Application::SetPicturesPath({});
    engine::Runtime::Get().ResetForTests();
  }

  static Texture2D Frame() { return StepAndReadFrame(); }
  // Pixels of the toast's place (a band above the bottom fifth of the 540 x 960 screen,
  // counted from the top as the pictures are) that differ clearly between two pictures.
  static int ChangedWhereTheToastIs(const Texture2D& a, const Texture2D& b) {
    int n = 0;
    for (int y = 960 - 232; y < 960 - 196; ++y)
      for (int x = 200; x < 340; ++x) {
        const glm::u8vec4 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
        n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
      }
    return n;
  }

  static constexpr const char* kToast = "The picture is in your pictures folder";

  // A toast comes up, then a share is made in a frame of its own.
  ShareWithAToast ShareWhileAToastIsUp() {
    auto* sharer = engine::SceneManager::GetActiveScene().CreateObject("Sharer")->AddComponent<Sharer>();
    ShareWithAToast run;
    run.plain = Frame();
    engine::Toast::Show(kToast, 5.0f);
    const Texture2D withToast = Frame();
    EXPECT_GT(ChangedWhereTheToastIs(run.plain, withToast), 500) << "the toast is drawn on the screen";
    engine::NativeShare::ShareScreenshot(*sharer, {});
    run.screen = Frame();
    return run;
  }

  std::optional<Texture2D> shared;

 private:
  TempFolder pictures_{"gloopery-share-"};
};

TEST_F(ShareCaptureTest, TheSharedPictureLeavesTheToastOut) {
  const ShareWithAToast run = ShareWhileAToastIsUp();
  ASSERT_TRUE(shared.has_value());
  ASSERT_EQ(shared->width(), run.plain.width());
  EXPECT_EQ(ChangedWhereTheToastIs(run.plain, *shared), 0) << "the shared picture shows the toast";
  EXPECT_TRUE(engine::NativeShare::chooserOpen());
}

TEST_F(ShareCaptureTest, TheScreenKeepsShowingTheToastThroughTheShare) {
  const ShareWithAToast run = ShareWhileAToastIsUp();
  EXPECT_GT(ChangedWhereTheToastIs(run.plain, run.screen), 500) << "the screen lost the toast in the share's frame";
  EXPECT_EQ(engine::Toast::Current(), kToast);
}

}  // namespace
