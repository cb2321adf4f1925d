// The generated pictures and sounds: every name the scenes use is there, the same on every
// run, tileable where it is tiled and see-through where it is layered.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/art/GeneratedSounds.h"

namespace {

using engine::Resources;

class GeneratedArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::Reset();
    RegisterGeneratedArt();
    art::WaitForMusic();
  }
  void TearDown() override { Resources::Reset(); }

  // The order of this list is fixed, which the repeat-run test needs: it pairs the pictures of two
  // runs by position.
  static std::vector<std::string> TextureNames() {
    std::vector<std::string> names;
    for (auto kind : art::kKindNames) {
      names.push_back("body/" + std::string(kind));
      names.push_back("slime/" + std::string(kind));
    }
    for (int k = 1; k <= art::kDecorationCount; ++k) names.push_back("decoration/" + std::to_string(k));
    for (const char* n : {"ui/button", "ui/panel", "ui/scroll_handle", "ui/circle", "ui/bowl", "ui/coin",
                          "ui/icon_home", "ui/icon_share", "ui/icon_video", "bowl/surface"})
      names.push_back(n);
    // The odd spelling of the folder is part of the lookup name. Changing it here alone would make
    // the lookups miss.
    for (int rating : art::kAgeRatings) names.push_back("My/Textrues/" + std::to_string(rating));
    return names;
  }
  // Mean colour difference between two columns of a picture.
  static double ColumnDifference(const engine::Texture2D& t, int a, int b) {
    // Sums the differences of all four channels per row, then averages over the rows. Two columns
    // that differ by 2 in red, green and blue throughout give 6, and the largest possible result
    // is 4 * 255 = 1020.
    double sum = 0.0;
    for (int y = 0; y < t.height(); ++y) {
      glm::u8vec4 p = t.GetPixel(a, y), q = t.GetPixel(b, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
    }
    return sum / t.height();
  }
};

TEST_F(GeneratedArtTest, EveryNamedPictureIsRegisteredAsTextureAndSprite) {
  for (const std::string& name : TextureNames()) {
    SCOPED_TRACE(name);
    auto texture = Resources::LoadTexture(name);
    ASSERT_TRUE(texture);
    EXPECT_GT(texture->width(), 8);
    // Four bytes a pixel with no padding between rows; the decoration test steps through the alpha
    // bytes on that basis.
    ASSERT_EQ(texture->pixels().size(), static_cast<std::size_t>(texture->width()) * texture->height() * 4);
    auto sprite = Resources::LoadSprite(name);
    ASSERT_TRUE(sprite);
    // The sprite has to refer to the very texture that the name loads, not to a picture that
    // merely looks alike.
    EXPECT_EQ(sprite->texture, texture);
  }
  EXPECT_FALSE(Resources::LoadSprite("My/Textrues/18")) << "ratings of 18 and over show a text, not a badge";
  for (const char* clip : {"click", "squish", "coin", "music"}) {
    SCOPED_TRACE(clip);
    auto c = Resources::LoadClip(clip);
    ASSERT_TRUE(c);
    EXPECT_GT(c->length(), 0.02f);
    int peak = 0;
    // The absolute value counts negative swings too, and the cast widens the sample before its
    // sign is dropped.
    for (auto s : c->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << "audible";
  }
}

TEST_F(GeneratedArtTest, GenerationIsTheSameOnEveryRun) {
  std::vector<std::vector<std::uint8_t>> first;
  // The pixels are copied, as are the music samples below, so the first run's data outlives the
  // reset.
  for (const std::string& name : TextureNames()) first.push_back(Resources::LoadTexture(name)->pixels());
  auto music = Resources::LoadClip("music")->samples;
  // Resetting and registering again is what makes the second round a new generation instead of
  // another look at the first.
  Resources::Reset();
  RegisterGeneratedArt();
  const auto names = TextureNames();
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Resources::LoadTexture(names[i])->pixels(), first[i]) << names[i];
  EXPECT_EQ(Resources::LoadClip("music")->samples, music);
}

TEST_F(GeneratedArtTest, BodySurfacesMeetThemselvesAtTheEdges) {
  // Across the wrap seam (last column to first) a body surface changes no more than between
  // neighbouring columns inside it.
  for (auto kind : art::kKindNames) {
    const std::string name = "body/" + std::string(kind);
    SCOPED_TRACE(name);
    auto t = Resources::LoadTexture(name);
    EXPECT_EQ(t->wrap, engine::TextureWrap::Repeat);
    double inside = 0.0;
    for (int x = 0; x + 1 < t->width(); ++x) inside += ColumnDifference(*t, x, x + 1);
    inside /= t->width() - 1;
    // The seam is held to the picture's own roughness: a mean inner step of 4 allows 4 * 2.5 + 2 =
    // 12. The added 2 leaves some room for a flat picture, whose mean step is close to zero.
    EXPECT_LE(ColumnDifference(*t, t->width() - 1, 0), inside * 2.5 + 2.0);
  }
}

TEST_F(GeneratedArtTest, DecorationsAreSeeThroughAroundTheirShapes) {
  for (int k = 1; k <= art::kDecorationCount; ++k) {
    SCOPED_TRACE(k);
    auto t = Resources::LoadTexture("decoration/" + std::to_string(k));
    int clear = 0, solid = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4. Values from
    // 10 to 200, the soft edges, count as neither clear nor solid.
    for (std::size_t i = 3; i < t->pixels().size(); i += 4) {
      clear += t->pixels()[i] < 10;
      solid += t->pixels()[i] > 200;
    }
    const int total = t->width() * t->height();
    // In a picture of 128 by 128, or 16384 pixels, more than 5461 must be clear and more than 327
    // solid. The second bound catches a picture that is see-through because it is empty.
    EXPECT_GT(clear, total / 3);
    EXPECT_GT(solid, total / 50);
  }
}

TEST_F(GeneratedArtTest, EveryClipPeaksOneDecibelUnderFullScale) {
  // A clip that reaches full scale is cut flat wherever its wave wanted to go further; each is
  // levelled to -1 dBFS instead, and uses that much of the range.
  for (const char* name : {"click", "squish", "coin", "music"}) {
    SCOPED_TRACE(name);
    auto clip = Resources::LoadClip(name);
    ASSERT_TRUE(clip);
    int peak = 0;
    for (auto s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    const double dbfs = 20.0 * std::log10(peak / 32767.0);
    EXPECT_LE(dbfs, -1.0);
    EXPECT_GT(dbfs, -1.2) << "levelled to the peak";
  }
}

// The music's samples in [from, to) seconds.
std::vector<float> Stretch(const engine::AudioClip& clip, float from, float to) {
  std::vector<float> out;
  for (auto i = static_cast<std::size_t>(from * clip.frequency); i < static_cast<std::size_t>(to * clip.frequency); ++i)
    out.push_back(clip.samples[i]);
  return out;
}

double Correlation(const std::vector<float>& a, const std::vector<float>& b) {
  double ab = 0.0, aa = 0.0, bb = 0.0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return ab / std::sqrt(aa * bb);
}

TEST_F(GeneratedArtTest, TheMusicIsAMinuteInSectionsThatSoundApartAndLoopsWithoutASeam) {
  auto music = Resources::LoadClip("music");
  ASSERT_TRUE(music);
  EXPECT_GE(music->length(), 60.0f);
  EXPECT_NEAR(music->length(), art::kMusicSeconds, 0.01f);
  // Made in pieces on several threads, it is the same as made in one go.
  EXPECT_EQ(music->samples, art::MakeMusic()->samples);

  const auto& s = music->samples;
  double step = 0.0;
  for (std::size_t i = 1; i < s.size(); ++i) step += std::abs(s[i] - s[i - 1]);
  step /= s.size() - 1;
  EXPECT_LE(std::abs(s.front() - s.back()), step * 4 + 50) << "the end runs on into the start";

  // No section is another played again: their waves have little in common, and neither has
  // any bar of one with any bar of another.
  const float section = art::kMusicSeconds / art::kMusicSections;
  const float bar = section / art::kMusicBarsPerSection;
  for (int a = 0; a < art::kMusicSections; ++a)
    for (int b = a + 1; b < art::kMusicSections; ++b) {
      SCOPED_TRACE("sections " + std::to_string(a) + " and " + std::to_string(b));
      EXPECT_LT(Correlation(Stretch(*music, a * section, (a + 1) * section), Stretch(*music, b * section, (b + 1) * section)),
                0.3);
      for (int i = 0; i < art::kMusicBarsPerSection; ++i)
        EXPECT_LT(Correlation(Stretch(*music, a * section + i * bar, a * section + (i + 1) * bar),
                              Stretch(*music, b * section + i * bar, b * section + (i + 1) * bar)),
                  0.6)
            << "bar " << i;
    }
}

TEST(MusicScore, EachSectionHasItsOwnMelodyBassAndBeat) {
  // What each section plays, part by part: the pitches and where they fall in their bar.
  using Line = std::vector<std::pair<float, int>>;
  auto line = [](int section, std::initializer_list<art::MusicPart> parts) {
    Line out;
    for (const art::MusicNote& n : art::MusicScore())
      if (art::MusicSectionOf(n.beat) == section && std::find(parts.begin(), parts.end(), n.part) != parts.end())
        out.emplace_back(n.beat - section * art::kMusicBarsPerSection * art::kMusicBeatsPerBar,
                         n.pitch + 1000 * static_cast<int>(n.part));
    std::sort(out.begin(), out.end());
    return out;
  };
  using art::MusicPart;
  const std::initializer_list<MusicPart> drums = {MusicPart::Kick, MusicPart::Clap, MusicPart::Hat, MusicPart::Shaker,
                                                  MusicPart::Rim};
  for (int a = 0; a < art::kMusicSections; ++a) {
    EXPECT_FALSE(line(a, {MusicPart::Melody}).empty()) << a;
    EXPECT_FALSE(line(a, {MusicPart::Bass}).empty()) << a;
    EXPECT_FALSE(line(a, drums).empty()) << a;
    for (int b = a + 1; b < art::kMusicSections; ++b) {
      SCOPED_TRACE("sections " + std::to_string(a) + " and " + std::to_string(b));
      EXPECT_NE(line(a, {MusicPart::Melody}), line(b, {MusicPart::Melody}));
      EXPECT_NE(line(a, {MusicPart::Bass}), line(b, {MusicPart::Bass}));
      // The beat: which drum falls where.
      EXPECT_NE(line(a, drums), line(b, drums));
    }
  }
}

}  // namespace
