// Pictures from outside: the size they arrive at, their EXIF turn, and every refusal.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/PictureFile.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

namespace {

using engine::PictureFile;
using engine::PictureLoad;
using Bytes = std::vector<std::uint8_t>;

// Removed with what the tests put in it when the test process ends.
std::string Folder() {
  // Built on the first call and kept until the process ends, so every caller gets the same folder
  // and file names in it must not clash between tests.
  static const TempFolder folder("gloopery-picture-file-");
  return folder.path();
}

// Colours of decoded JPEGs drift a little; a corner must still be plainly its colour.
void ExpectNear(glm::u8vec4 got, glm::u8vec4 want, const std::string& where) {
  // Only red, green and blue are compared; alpha is left out.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 40) << where << " channel " << c;
}

// One source picture: its stored size, the format it is encoded in, and the size it must have
// after decoding with a limit of 512.
struct SizeCase {
  const char* name;
  int width, height;
  bool jpeg;
  int wantWidth, wantHeight;
};

TEST(PictureFileTest, ArrivesWithItsLargerSideAtMost512AndItsShapeKept) {
  // The larger side sets the scale for both. For 900 x 1600 that is 1600 / 512 = 3.125, and 900 /
  // 3.125 = 288. For 2 x 3000 the width would come to about a third of a pixel, so it is held at
  // 1.
  const SizeCase cases[] = {
      {"4000x3000 camera photo", 4000, 3000, true, 512, 384},
      {"1024x768 PNG", 1024, 768, false, 512, 384},
      {"portrait JPEG", 900, 1600, true, 288, 512},
      {"512x384 stays", 512, 384, false, 512, 384},
      {"small ones are never enlarged", 300, 200, true, 300, 200},
      {"a thin strip keeps a pixel", 2, 3000, false, 1, 512},
  };
  for (const SizeCase& c : cases) {
    const engine::Texture2D source = testpictures::Quarters(c.width, c.height);
    const Bytes bytes = c.jpeg ? testpictures::JpegBytes(source) : testpictures::PngBytes(source);
    const PictureLoad load = PictureFile::Decode(bytes.data(), bytes.size(), 512, c.name);
    // Stops here on a refusal, because the checks below use load.texture.
    ASSERT_TRUE(load) << c.name << ": " << load.error;
    EXPECT_EQ(load.texture->width(), c.wantWidth) << c.name;
    EXPECT_EQ(load.texture->height(), c.wantHeight) << c.name;
    // The stored size stays that of the source, also when the texture was made smaller.
    EXPECT_EQ(load.storedWidth, c.width) << c.name;
    EXPECT_EQ(load.storedHeight, c.height) << c.name;
    // The strip ends up one pixel wide, where left and right colours share a column and no pure
    // corner colour is left to check.
    if (c.wantWidth >= 4) {
      const engine::Texture2D& t = *load.texture;
      // A quarter and three quarters of each side are the middles of two colour blocks, for
      // example (128, 96) and (384, 288) in a 512 x 384 picture, well away from edges that scaling
      // blends.
      ExpectNear(t.GetPixel(t.width() / 4, t.height() / 4), testpictures::kTopLeft, c.name);
      ExpectNear(t.GetPixel(t.width() * 3 / 4, t.height() * 3 / 4), testpictures::kBottomRight, c.name);
    }
  }
  // Size 0 keeps the stored size.
  const Bytes big = testpictures::PngBytes(testpictures::Quarters(700, 10));
  // No limit applies, so 700 stays 700 although it is above the 512 used elsewhere.
  EXPECT_EQ(PictureFile::Decode(big.data(), big.size(), 0).texture->width(), 700);
}

struct TurnCase {
  // The EXIF value, 1 to 8: a mix of quarter turns and mirroring, with 1 meaning as stored.
  int orientation;
  // Where the stored top-left and bottom-right quarters end up, upright.
  glm::u8vec4 topLeft, bottomRight;
};

TEST(PictureFileTest, PhotosAreTurnedUprightByTheirExifOrientation) {
  using namespace testpictures;
  // Stored 64 x 32: after 5..8 the picture is 32 x 64.
  const TurnCase cases[] = {
      {1, kTopLeft, kBottomRight},    {2, kTopRight, kBottomLeft},  {3, kBottomRight, kTopLeft},
      {4, kBottomLeft, kTopRight},    {5, kTopLeft, kBottomRight},  {6, kBottomLeft, kTopRight},
      {7, kBottomRight, kTopLeft},    {8, kTopRight, kBottomLeft},
  };
  const Bytes plain = JpegBytes(Quarters(64, 32), 95);
  for (const TurnCase& c : cases)
    for (bool bigEndian : {false, true}) {
      // The EXIF block may be written in either byte order, marked II for little and MM for big
      // endian, so each orientation is tried in both.
      const Bytes bytes = WithExifOrientation(plain, c.orientation, bigEndian);
      const PictureLoad load = PictureFile::Decode(bytes.data(), bytes.size(), 512);
      const std::string where = "orientation " + std::to_string(c.orientation) + (bigEndian ? " MM" : " II");
      ASSERT_TRUE(load) << where << ": " << load.error;
      EXPECT_EQ(load.orientation, c.orientation) << where;
      // Orientations 5 to 8 include a quarter turn, so width and height change places: 64 x 32
      // becomes 32 x 64.
      const bool upright = c.orientation < 5;
      EXPECT_EQ(load.texture->width(), upright ? 64 : 32) << where;
      EXPECT_EQ(load.texture->height(), upright ? 32 : 64) << where;
      const engine::Texture2D& t = *load.texture;
      // Two pixels in from the corner is well inside a colour block, whose shorter side is 16.
      // With orientation 6 the stored picture turns clockwise, which brings its bottom left
      // quarter to the top left.
      ExpectNear(t.GetPixel(2, 2), c.topLeft, where + " top left");
      ExpectNear(t.GetPixel(t.width() - 3, t.height() - 3), c.bottomRight, where + " bottom right");
    }
  // An orientation outside 1..8 and a block cut short read as "as stored".
  for (int odd : {0, 9, 300}) {
    const Bytes bytes = WithExifOrientation(plain, odd);
    const PictureLoad load = PictureFile::Decode(bytes.data(), bytes.size(), 512);
    ASSERT_TRUE(load);
    // The unusable value itself is not passed on; the picture loads and reports 1.
    EXPECT_EQ(load.orientation, 1);
  }
}

// Bytes that must not load, with a piece of the message that tells this refusal from the others.
struct RefusalCase {
  const char* name;
  Bytes bytes;
  const char* reason;  // a part of the refusal's text
};

TEST(PictureFileTest, DamagedTinyAndHugePicturesAreRefusedWithAReason) {
  const Bytes jpeg = testpictures::JpegBytes(testpictures::Quarters(512, 384));
  const Bytes png = testpictures::PngBytes(testpictures::Quarters(512, 384));
  Bytes pngFlipped = png;
  // An XOR with a value other than zero changes the byte for certain. The change is made in a
  // copy, since the intact PNG is still needed for the case that is cut in half.
  pngFlipped[pngFlipped.size() / 2] ^= 0x5A;  // inside the picture data: its checksum fails
  // The claimed sizes test both sides of the size limit: 8000 x 6000 is 48,000,000 pixels and gets
  // past it, 1008 x 49936 is 50,335,488 and does not.
  const std::vector<RefusalCase> cases = {
      {"one byte", {0xFF}, "too short"},
      {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG or JPEG"},
      // The 12 bytes that send a careless decoder past its Huffman table.
      {"crafted 12-byte JPEG", {0xff, 0xff, 0xd8, 0xff, 0xc4, 0x0a, 0x02, 0x00, 0x01, 0x01, 0xff, 0xf5}, "not a PNG"},
      {"JPEG start only", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, "damaged"},
      {"JPEG cut in half", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), "damaged"},
      {"PNG cut in half", Bytes(png.begin(), png.begin() + png.size() / 2), "damaged"},
      {"PNG with a broken checksum", pngFlipped, "damaged"},
      {"JPEG claiming 1008 x 49936", testpictures::JpegClaiming(1008, 49936), "too large"},
      // At the cap the header passes; the missing picture data then refuses it.
      {"JPEG claiming 8000 x 6000", testpictures::JpegClaiming(8000, 6000), "damaged"},
      {"PNG claiming 20000 x 20000", testpictures::PngClaiming(20000, 20000), "too large"},
      {"PNG claiming no pixels", testpictures::PngClaiming(0, 10), "damaged"},
  };
  for (const RefusalCase& c : cases) {
    const PictureLoad load = PictureFile::Decode(c.bytes.data(), c.bytes.size(), 512, c.name);
    // A PictureLoad converts to false when it holds no picture.
    EXPECT_FALSE(load) << c.name;
    EXPECT_NE(load.error.find(c.reason), std::string::npos) << c.name << ": " << load.error;
  }
  // No data at all is a refusal too, not a crash.
  EXPECT_FALSE(PictureFile::Decode(nullptr, 0, 512));
}

// A progressive JPEG shows a coarse picture after its first scan; cut short inside a later
// one, the rest of its detail is missing, and libjpeg would hand out the blurred picture.
TEST(PictureFileTest, AProgressiveJpegCutShortInsideAnyLaterScanIsRefused) {
  // Quarters with fine detail over them, so that every scan carries data.
  engine::Texture2D picture = testpictures::Quarters(512, 384);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((x * 7 + y * 13) % 5 == 0) picture.SetPixel(x, y, picture.GetPixel(x, y) / glm::u8vec4(2, 2, 2, 1));
  const Bytes jpeg = testpictures::ProgressiveJpegBytes(picture);
  const std::vector<std::size_t> scans = testpictures::JpegScanStarts(jpeg);
  ASSERT_GE(scans.size(), 4u) << "not a progressive picture";
  const PictureLoad whole = PictureFile::Decode(jpeg.data(), jpeg.size(), 512, "whole");
  ASSERT_TRUE(whole) << whole.error;
  EXPECT_EQ(whole.texture->width(), 512);
  // Cut before a scan, inside its header, a few bytes into its data and half-way through it.
  for (std::size_t i = 1; i < scans.size(); ++i) {
    const std::size_t end = i + 1 < scans.size() ? scans[i + 1] : jpeg.size() - 2;
    for (const std::size_t into : {std::size_t{0}, std::size_t{6}, std::size_t{20}, (end - scans[i]) / 2}) {
      const std::size_t cut = scans[i] + into;
      ASSERT_LT(cut, end);
      const PictureLoad load = PictureFile::Decode(jpeg.data(), cut, 512, "cut");
      EXPECT_FALSE(load) << "cut at byte " << cut << ", scan " << i + 1 << " of " << scans.size();
      EXPECT_NE(load.error.find("damaged"), std::string::npos) << load.error;
    }
  }
}

TEST(PictureFileTest, FilesAreReadOnlyWhenTheyArePlainFilesWithinTheCap) {
  const std::string dir = Folder();
  const std::string good = dir + "/good.jpg";
  testpictures::WriteBytes(good, testpictures::JpegBytes(testpictures::Quarters(40, 20)));
  // A plain file must load first; otherwise the refusals below could come from a Load that refuses
  // everything.
  const PictureLoad loaded = PictureFile::Load(good, 512);
  ASSERT_TRUE(loaded) << loaded.error;
  // The texture carries the path it was loaded from as its name.
  EXPECT_EQ(loaded.texture->name, good);

  // The bytes FF and FE do not occur in UTF-8. The file holds a good picture, so the name is the
  // only possible reason to refuse it.
  const std::string badName = dir + "/photo-\xff\xfe.jpg";
  testpictures::WriteBytes(badName, testpictures::JpegBytes(testpictures::Quarters(40, 20)));
  const std::string huge = dir + "/huge.png";
  { std::ofstream(huge) << "x"; }
  // Grows the one-byte file to one byte over the cap without writing its contents.
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(PictureFile::kMaxFileBytes + 1)), 0);
  const std::string pipe = dir + "/pipe.png";
  ::unlink(pipe.c_str());
  // Opening a pipe for reading normally waits for a writer, and none comes here, so a Load that
  // did not check the kind of file could hang the test. The name is unlinked first because mkfifo
  // fails on an existing one.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string empty = dir + "/empty.png";
  { std::ofstream{empty}; }

  const std::pair<std::string, const char*> cases[] = {
      {badName, "not valid UTF-8"},  {huge, "too large"},   {pipe, "not a regular file"},
      {dir, "not a regular file"},   {dir + "/missing.png", "cannot be opened"}, {empty, "empty"},
  };
  // Each refusal has its own text, so a file turned down for the wrong reason fails here as well.
  for (const auto& [path, reason] : cases) {
    const PictureLoad load = PictureFile::Load(path, 512);
    EXPECT_FALSE(load) << path;
    EXPECT_NE(load.error.find(reason), std::string::npos) << path << ": " << load.error;
  }
}

}  // namespace
