// A whole visit to the picture scene with the game binary: the stand-in camera's photo goes
// on the slime, a picture picked in the in-game gallery replaces it, and a share writes its
// PNG without the buttons and the toast in it. Drawn off-screen; the screenshots stay in the
// run's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/RunSupport.h"
#include "engine/render/PictureFile.h"
#include "engine/render/Texture.h"
#include "support/PictureBytes.h"

namespace {

using e2e::AverageAround;

// A plain picture of one colour, with a little texture so it is not a flat fill.
engine::Texture2D Plain(int width, int height, glm::u8vec4 color) {
  engine::Texture2D picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int shade = ((x / 16 + y / 16) % 2) * 12;
      picture.SetPixel(x, y, {static_cast<std::uint8_t>(std::max(0, color.r - shade)),
                              static_cast<std::uint8_t>(std::max(0, color.g - shade)),
                              static_cast<std::uint8_t>(std::max(0, color.b - shade)), 255});
    }
  return picture;
}

TEST(PictureSceneRun, ThePhotoThenAGalleryPickGoOnTheSlimeAndAShareWritesItsPicture) {
  const std::string dir = e2e::FreshDir("picture_visit");
  const std::string data = dir + "/data";
  const std::string pictures = dir + "/pictures";
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(pictures);
  // The camera's photo is a large warm one, the gallery's a green one.
  testpictures::WriteBytes(dir + "/photo.jpg",
                           testpictures::JpegBytes(Plain(2000, 1500, {250, 150, 40, 255}), 85));
  testpictures::WriteBytes(pictures + "/meadow.png", testpictures::PngBytes(Plain(1024, 768, {40, 200, 70, 255})));
  std::ofstream(dir + "/settings.toml") << "[camera]\nwebcam = false\n[gallery]\nfolder = \"" << pictures << "\"\n";

  std::ostringstream script;
  script << "wait 0.5\nscreenshot " << dir << "/photo.png\n"
         << "tap Gallery Button\nwait 0.5\nscreenshot " << dir << "/picker.png\n"
         << "tap meadow.png\nwait 0.5\nscreenshot " << dir << "/picked.png\n"
         << "tap Share Button\nwait 0.3\nscreenshot " << dir << "/chooser.png\n"
         << "tap Cancel\nwait 2 frames\nquit\n";
  std::ofstream(dir + "/visit.txt") << script.str();

  const auto run = e2e::RunGame({"--scene", "Picture Slime", "--data-dir", data, "--settings", dir + "/settings.toml",
                                 "--camera-picture", dir + "/photo.jpg", "--fixed-dt", "0.05", "--script",
                                 dir + "/visit.txt", "--log", dir + "/run.log"},
                                {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  if (run.output.find("no renderer") != std::string::npos) GTEST_SKIP() << "no renderer on this machine";
  const std::string log = e2e::ReadText(dir + "/run.log");
  EXPECT_NE(log.find("Camera Open"), std::string::npos) << log;
  EXPECT_NE(log.find("Permission result: Granted"), std::string::npos);
  EXPECT_NE(log.find(pictures + "/meadow.png was loaded from gallery with size 512x384"), std::string::npos) << log;
  EXPECT_NE(log.find("Share: picture written to " + data + "/Pictures/"), std::string::npos) << log;
  EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;
  EXPECT_EQ(log.find("[Exception]"), std::string::npos) << log;

  auto photo = engine::Texture2D::LoadFile(dir + "/photo.png");
  auto picked = engine::Texture2D::LoadFile(dir + "/picked.png");
  ASSERT_TRUE(photo && picked);
  // The top of the slime, in the middle of the bowl.
  const glm::vec3 warm = AverageAround(*photo, 270, 420, 12);
  EXPECT_GT(warm.r, warm.b + 60.0f) << warm.r << " " << warm.g << " " << warm.b;
  const glm::vec3 green = AverageAround(*picked, 270, 420, 12);
  EXPECT_GT(green.g, green.r + 40.0f) << green.r << " " << green.g << " " << green.b;
  EXPECT_GT(green.g, green.b + 40.0f);

  // The shared picture: the whole window, without the header's buttons in it.
  std::vector<std::string> shared;
  for (const auto& entry : std::filesystem::directory_iterator(data + "/Pictures")) shared.push_back(entry.path());
  ASSERT_EQ(shared.size(), 1u);
  auto share = engine::Texture2D::LoadFile(shared[0]);
  ASSERT_TRUE(share);
  EXPECT_EQ(share->width(), 540);
  EXPECT_EQ(share->height(), 960);
  const glm::vec3 withHeader = AverageAround(*picked, 40, 60, 8);  // the main-menu button
  const glm::vec3 withoutHeader = AverageAround(*share, 40, 60, 8);
  EXPECT_GT(glm::length(withHeader - withoutHeader), 40.0f);
  const glm::vec3 sharedSlime = AverageAround(*share, 270, 420, 12);
  EXPECT_GT(sharedSlime.g, sharedSlime.r + 40.0f);
  // The gallery pick's toast is still up at the share: on the screen, not in the picture.
  const glm::vec3 toastOnScreen = AverageAround(*picked, 50, 730, 6);
  const glm::vec3 toastPlaceShared = AverageAround(*share, 50, 730, 6);
  EXPECT_GT(toastPlaceShared.r, toastOnScreen.r + 80.0f) << toastOnScreen.r << " " << toastPlaceShared.r;
}

}  // namespace
