// The window backend rendering off-screen: the showcase scene is drawn with the real GL
// renderer and the picture is checked with tolerances (never compared to a stored image).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "engine/core/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Renderers.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "support/OffscreenRenderer.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"
#include "render/PassTimes.h"
#include "scenes/art/GeneratedArt.h"
#include "scenes/art/ShowcaseScene.h"
#include "game/interface/LocalizationText.h"
#include "support/QueueInput.h"

namespace {

using engine::GameObject;
using engine::Texture2D;

struct Rgb {
  int r, g, b;
};

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Listening from before the window opens, so that what opening it says is heard too.
    logId_ = engine::Log::Subscribe([this](const engine::LogEntry& e) { log_.push_back(e); });
    RegisterGeneratedArt();
    art::WaitForMusic();
    if (!StartOffscreenRenderer(options_)) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here";
  }
  void TearDown() override {
    engine::Log::Unsubscribe(logId_);
    engine::Runtime::Get().ResetForTests();
  }

  void LoadShowcase() {
    engine::SceneManager::AddToBuildList("showcase", BuildShowcaseScene);
    engine::SceneManager::LoadSceneNow("showcase");
  }
  static Texture2D Frame() { return StepAndReadFrame(); }
  static GameObject* Find(const char* name) { return GameObject::Find(name, true); }
  // A pixel at a screen point (origin bottom-left, as the engine counts).
  static Rgb At(const Texture2D& t, glm::vec2 screen) {
    const int x = std::clamp(static_cast<int>(screen.x), 0, t.width() - 1);
    const int y = std::clamp(t.height() - 1 - static_cast<int>(screen.y), 0, t.height() - 1);
    const glm::u8vec4 p = t.GetPixel(x, y);
    return {p.r, p.g, p.b};
  }
  static int Luma(Rgb c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }
  // Pixels in a screen rectangle that match `pred`.
  static int Count(const Texture2D& t, glm::vec4 rect, const std::function<bool(Rgb)>& pred) {
    int n = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.w); ++y)
      for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.z); ++x)
        if (pred(At(t, {x + 0.5f, y + 0.5f}))) ++n;
    return n;
  }
  static int Difference(const Texture2D& a, const Texture2D& b, glm::vec4 rect) {
    int n = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.w); ++y)
      for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.z); ++x) {
        Rgb p = At(a, {x + 0.5f, y + 0.5f}), q = At(b, {x + 0.5f, y + 0.5f});
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) ++n;
      }
    return n;
  }
  glm::vec2 SlimeCentreOnScreen() const {
    auto* camera = engine::Camera::main();
    glm::vec3 p = camera->WorldToScreenPoint(Find("Slime")->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f));
    return {p.x, p.y};
  }

  // Below, next to the tests that use it.
  void ExpectFramesOverThePictureToLookAsIfDrawnWhole();
  int OutlineColumnsInBetween();

  std::vector<engine::LogEntry> log_;
  // The window the tests draw in; a fixture of its own may change it before SetUp.
  engine::WindowOptions options_;

 private:
  int logId_ = 0;
};

TEST_F(SdlBackendTest, ReadsNothingBeforeTheFirstFrameAndAFullPictureAfter) {
  Texture2D before;
  EXPECT_FALSE(engine::Runtime::Get().backend().ReadPixels(before));
  LoadShowcase();
  Texture2D frame = Frame();
  ASSERT_EQ(frame.width(), 540);
  ASSERT_EQ(frame.height(), 960);
  // Not blank and not flat: many different colours, and the background is a gradient.
  int distinct = 0;
  std::vector<bool> seen(1 << 15, false);
  for (int y = 0; y < frame.height(); y += 3)
    for (int x = 0; x < frame.width(); x += 3) {
      glm::u8vec4 p = frame.GetPixel(x, y);
      int key = (p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3);
      if (!seen[key]) distinct += (seen[key] = true);
    }
  EXPECT_GT(distinct, 300);
  Rgb top = At(frame, {10, 950}), bottom = At(frame, {10, 10});
  EXPECT_GT(std::abs(top.r - bottom.r) + std::abs(top.b - bottom.b), 40) << "the background is a gradient";
  EXPECT_GT(Luma(top), 60);
}

TEST_F(SdlBackendTest, TheBodyIsTintedAndLitByTheSceneLight) {
  LoadShowcase();
  Texture2D lit = Frame();
  const glm::vec2 centre = SlimeCentreOnScreen();
  const glm::vec4 patch{centre.x - 30, centre.y - 20, 60, 40};
  // The light-red tint (255, 111, 111) over a pale texture: clearly red.
  const int reddish = Count(lit, patch, [](Rgb c) { return c.r > c.g + 40 && c.r > c.b + 30; });
  EXPECT_GT(reddish, 60 * 40 / 2) << "the tinted body sits at the middle of the bowl";

  auto* light = Find("Directional Light")->GetComponent<engine::Light>();
  light->intensity = 0.1f;
  Texture2D dim = Frame();
  int litSum = 0, dimSum = 0;
  for (int dx = -20; dx <= 20; dx += 5) {
    litSum += Luma(At(lit, centre + glm::vec2(dx, 0)));
    dimSum += Luma(At(dim, centre + glm::vec2(dx, 0)));
  }
  EXPECT_GT(litSum, dimSum * 13 / 10) << "intensity 0.1 leaves only the ambient light";
}

TEST_F(SdlBackendTest, TheHighlightRollsOffInsteadOfBurningAWhitePatch) {
  LoadShowcase();
  auto* light = Find("Directional Light")->GetComponent<engine::Light>();
  light->intensity = 1.6f;  // brighter than any scene sets it
  Texture2D frame = Frame();
  const glm::vec2 centre = SlimeCentreOnScreen();
  const glm::vec4 body{centre.x - 120, centre.y - 70, 240, 140};
  auto white = [](Rgb c) { return c.r >= 252 && c.g >= 252 && c.b >= 252; };
  auto bright = [](Rgb c) { return Luma(c) > 200; };
  ASSERT_GT(Count(frame, body, bright), 100) << "there is a highlight to look at";
  EXPECT_LT(Count(frame, body, white), 40) << "its middle is not a patch of pure white";
}

TEST_F(SdlBackendTest, TheDecorationLayerIsBlendedOverTheBody) {
  LoadShowcase();
  Texture2D decorated = Frame();
  auto* renderer = Find("Slime")->GetComponent<engine::MeshRenderer>();
  // Material 0 is the decoration layer: with alpha 0 it disappears, the body stays.
  renderer->materials()[0]->color.a = 0.0f;
  Texture2D plain = Frame();
  const glm::vec2 centre = SlimeCentreOnScreen();
  const glm::vec4 patch{centre.x - 60, centre.y - 30, 120, 60};
  const int changed = Difference(decorated, plain, patch);
  EXPECT_GT(changed, 120 * 60 / 20) << "sprinkles show over the body";
  EXPECT_LT(changed, 120 * 60 * 3 / 4) << "between the sprinkles the body shows through";
}

TEST_F(SdlBackendTest, AChangedMeshIsUploadedAgain) {
  LoadShowcase();
  Texture2D full = Frame();
  auto* filter = Find("Slime")->GetComponent<engine::MeshFilter>();
  auto mesh = filter->mesh();
  for (auto& v : mesh->MutableVertices()) v *= 0.35f;
  mesh->MarkChanged();
  Texture2D shrunk = Frame();
  const glm::vec2 centre = SlimeCentreOnScreen();
  // A point on the body's side, left of the small blob: the bowl's inside shows there now.
  const glm::vec2 side = centre + glm::vec2(-110.0f, -10.0f);
  Rgb before = At(full, side), after = At(shrunk, side);
  EXPECT_GT(std::abs(before.r - after.r) + std::abs(before.g - after.g) + std::abs(before.b - after.b), 40);
}

// Surfaces at rest are kept as a picture between frames (software GL): what is drawn over it
// must look as if the whole frame had been drawn, with the still surfaces in front hiding it.
void SdlBackendTest::ExpectFramesOverThePictureToLookAsIfDrawnWhole() {
  engine::Transform& slime = Find("Slime")->transform();
  const glm::vec3 rest = slime.localPosition;
  const glm::vec4 screen{0, 0, 540, 960};
  // Sunk into the bowl: its rim hides the slime's lower part.
  slime.localPosition = rest - glm::vec3(0.0f, 0.45f, 0.0f);
  Texture2D sunkWhole = Frame();  // the first frame: nothing has rested yet
  slime.localPosition = rest;
  Texture2D restingWhole = Frame();
  Texture2D resting;
  for (int i = 0; i < 20; ++i) resting = Frame();
  EXPECT_LT(Difference(restingWhole, resting, screen), 20) << "the picture shows what was drawn";

  slime.localPosition = rest - glm::vec3(0.0f, 0.45f, 0.0f);
  Texture2D sunk = Frame();
  EXPECT_GT(Difference(resting, sunk, screen), 2000) << "the moved slime left the picture";
  EXPECT_LT(Difference(sunkWhole, sunk, screen), 40) << "the bowl's rim still hides the sunk slime";
  for (int i = 0; i < 3; ++i) sunk = Frame();
  EXPECT_LT(Difference(sunkWhole, sunk, screen), 40);
}

TEST_F(SdlBackendTest, FramesOverThePictureOfTheStillSurfacesLookAsIfDrawnWhole) {
  LoadShowcase();
  ExpectFramesOverThePictureToLookAsIfDrawnWhole();
}

// A window whose depth format differs from the picture's cannot take the still surfaces'
// depths by copy: they are drawn again, depth only, where the moving surfaces can reach.
class SdlBackendStillDepthsDrawnTest : public SdlBackendTest {
 protected:
  SdlBackendStillDepthsDrawnTest() { options_.copyStillDepths = false; }
};

TEST_F(SdlBackendStillDepthsDrawnTest, FramesOverThePictureOfTheStillSurfacesLookAsIfDrawnWhole) {
  LoadShowcase();
  engine::PassTimes passes;
  engine::PassTimes::Attached() = &passes;
  ExpectFramesOverThePictureToLookAsIfDrawnWhole();
  engine::PassTimes::Attached() = nullptr;
  bool depthsDrawn = false;
  for (const auto& [name, times] : passes.passes) depthsDrawn = depthsDrawn || name == "still picture: depth";
  EXPECT_TRUE(depthsDrawn) << "the frames over the picture drew the still depths";
}

// A white slanted square over the background: where the frame is not multisampled (software
// GL here) its outline is smoothed, the pixels along it mixing white with what lies behind;
// with the smoothing off every pixel is one or the other.
int SdlBackendTest::OutlineColumnsInBetween() {
  engine::SceneManager::AddToBuildList("square", [](engine::Scene& scene) {
    GameObject* eye = scene.CreateObject("Camera");
    eye->tag = "MainCamera";
    eye->transform().localPosition = {0.0f, 0.0f, -10.0f};
    eye->AddComponent<engine::Camera>();
    GameObject* square = scene.CreateObject("Square");
    square->transform().SetLocalEulerAngles({0.0f, 0.0f, 17.0f});
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    square->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    auto white = std::make_shared<engine::Material>();
    white->lit = false;
    white->doubleSided = true;
    square->AddComponent<engine::MeshRenderer>()->sharedMaterials = {white};
  });
  engine::SceneManager::LoadSceneNow("square");
  Texture2D frame = Frame();
  // Down each column across the square's top side, from the sky to the first white pixel:
  // the pixel before it is in between when it is far from both.
  auto* camera = engine::Camera::main();
  const glm::vec3 corner = Find("Square")->transform().TransformPoint({-2, 2, 0});
  const glm::vec3 other = Find("Square")->transform().TransformPoint({2, 2, 0});
  const glm::vec3 a = camera->WorldToScreenPoint(corner), b = camera->WorldToScreenPoint(other);
  int columns = 0, inBetween = 0;
  for (int x = static_cast<int>(std::min(a.x, b.x)) + 10; x < static_cast<int>(std::max(a.x, b.x)) - 10; ++x) {
    const float edge = a.y + (b.y - a.y) * (static_cast<float>(x) + 0.5f - a.x) / (b.x - a.x);
    const Rgb sky = At(frame, {x + 0.5f, edge + 6.0f});
    for (int y = static_cast<int>(edge) + 4; y > static_cast<int>(edge) - 4; --y) {
      const Rgb p = At(frame, {x + 0.5f, y + 0.5f});
      if (p.r + p.g + p.b < 3 * 250) continue;
      ++columns;
      const Rgb before = At(frame, {x + 0.5f, y + 1.5f});
      const int fromSky = std::abs(before.r - sky.r) + std::abs(before.g - sky.g) + std::abs(before.b - sky.b);
      const int fromWhite = 3 * 255 - before.r - before.g - before.b;
      if (fromSky > 12 && fromWhite > 12) ++inBetween;
      break;
    }
  }
  EXPECT_GT(columns, 100) << "the square's top side is on screen";
  return columns > 0 ? 100 * inBetween / columns : 0;
}

TEST_F(SdlBackendTest, OutlinesAreSmoothedWithoutMultisampling) {
  EXPECT_GT(OutlineColumnsInBetween(), 50) << "per cent of the columns along the outline";
}

class SdlBackendRawEdgesTest : public SdlBackendTest {
 protected:
  SdlBackendRawEdgesTest() { options_.smoothEdges = false; }
};

TEST_F(SdlBackendRawEdgesTest, OutlinesAreLeftAsTheyRasterizeWithTheSmoothingOff) {
  EXPECT_LT(OutlineColumnsInBetween(), 10) << "per cent of the columns along the outline";
}

TEST_F(SdlBackendTest, TextsInLatinAndChineseAreDrawnInTheirRectangles) {
  LoadShowcase();
  // The showcase's labels follow the player's language; here they hold one script each.
  const std::pair<const char*, const char*> samples[] = {{"Title", "Squish the Slime!"}, {"Subtitle", "捏一捏，果冻史莱姆！"}};
  for (const auto& [object, sample] : samples) {
    Find(object)->GetComponent<LocalizationText>()->SetEnabled(false);
    Find(object)->GetComponent<engine::Text>()->text = sample;
  }
  Texture2D frame = Frame();
  struct Case {
    const char* object;
    const char* text;
  };
  for (const Case& c : {Case{"Title", "Latin"}, Case{"Subtitle", "Chinese"}}) {
    SCOPED_TRACE(c.text);
    auto* text = Find(c.object)->GetComponent<engine::Text>();
    const glm::vec4 rect = Find(c.object)->GetComponent<engine::RectTransform>()->ScreenRect();
    const glm::vec3 want = glm::vec3(text->color) * 255.0f;
    auto close = [want](Rgb p) {
      return std::abs(p.r - want.r) + std::abs(p.g - want.g) + std::abs(p.b - want.b) < 60;
    };
    const int inked = Count(frame, rect, close);
    const float area = rect.z * rect.w;
    EXPECT_GT(inked, area * 0.04f) << "glyphs in the text colour";
    EXPECT_LT(inked, area * 0.6f) << "letters, not a filled box";
    const std::string keep = text->text;
    text->text.clear();
    Texture2D without = Frame();
    EXPECT_LT(Count(without, rect, close), inked / 10);
    text->text = keep;
  }
  // The Chinese glyphs are real glyphs, not the font's empty boxes: two different strings of
  // the same length ink differently.
  auto* subtitle = Find("Subtitle")->GetComponent<engine::Text>();
  const glm::vec4 rect = Find("Subtitle")->GetComponent<engine::RectTransform>()->ScreenRect();
  subtitle->text = "果冻果冻果冻";
  Texture2D a = Frame();
  subtitle->text = "史莱史莱史莱";
  Texture2D b = Frame();
  EXPECT_GT(Difference(a, b, rect), 50);
}

// The rows of the screen with letters of the text's colour in them, from the lowest to the
// highest: the height its lines take.
int InkedRowsSpan(const Texture2D& frame, glm::vec3 want) {
  int low = -1, high = -1;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const glm::u8vec4 p = frame.GetPixel(x, y);
      if (std::abs(p.r - want.r) + std::abs(p.g - want.g) + std::abs(p.b - want.b) < 60) {
        if (low < 0) low = y;
        high = y;
        break;
      }
    }
  return low < 0 ? 0 : high - low + 1;
}

TEST_F(SdlBackendTest, ATextTooWideForItsBoxBreaksOnlyWhereALineMayEnd) {
  LoadShowcase();
  Find("Subtitle")->SetActive(false);
  auto* title = Find("Title")->GetComponent<engine::Text>();
  Find("Title")->GetComponent<LocalizationText>()->SetEnabled(false);
  auto* box = Find("Title")->GetComponent<engine::RectTransform>();
  const glm::vec3 want = glm::vec3(title->color) * 255.0f;
  struct Case {
    const char* text;
    bool breaks;
  };
  // The boxes are a third of each text's width: a word stays whole, the rest is wrapped.
  for (const Case& c : {Case{"+100", false}, Case{"Gloopy1234", false}, Case{"Rate us now", true},
                        Case{"捏一捏史莱姆", true}}) {
    SCOPED_TRACE(c.text);
    title->text = c.text;
    box->sizeDelta.x = 900.0f;
    const int oneLine = InkedRowsSpan(Frame(), want);
    ASSERT_GT(oneLine, 10);
    box->sizeDelta.x = 20.0f * static_cast<float>(std::strlen(c.text));
    const int narrow = InkedRowsSpan(Frame(), want);
    if (c.breaks)
      EXPECT_GT(narrow, oneLine * 3 / 2) << "wrapped onto more lines";
    else
      EXPECT_EQ(narrow, oneLine) << "one line, as wide as it is";
  }
}

TEST_F(SdlBackendTest, AButtonShowsItsPressedTint) {
  LoadShowcase();
  Texture2D up = Frame();
  GameObject* button = Find("Play Button");
  const glm::vec4 r = button->GetComponent<engine::RectTransform>()->ScreenRect();
  const glm::vec2 spot{r.x + r.z * 0.9f, r.y + r.w * 0.5f};  // the face, right of the label
  support::QueuePointer(engine::InputEvent::Type::PointerDown, spot);
  Texture2D down = Frame();
  ASSERT_TRUE(button->GetComponent<engine::Button>()->isPressed());
  EXPECT_LT(Luma(At(down, spot)), Luma(At(up, spot)) - 15);
}

TEST_F(SdlBackendTest, SoundsPlayInTimeThroughTheMixer) {
  LoadShowcase();
  GameObject* o = engine::SceneManager::GetActiveScene().CreateObject("Speaker");
  auto* source = o->AddComponent<engine::AudioSource>();
  source->clip = engine::Resources::LoadClip("click");
  ASSERT_TRUE(source->clip);
  engine::Backend& backend = engine::Runtime::Get().backend();
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  backend.UpdateAudio(source->clip->length() * 0.5f);
  EXPECT_TRUE(source->isPlaying());
  backend.UpdateAudio(source->clip->length());
  EXPECT_FALSE(source->isPlaying()) << "a clip that is not looped ends";

  source->clip = engine::Resources::LoadClip("music");
  source->loop = true;
  source->Play();
  backend.UpdateAudio(source->clip->length() * 1.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), source->clip->length() * 0.5f, 0.01f);

  source->Pause();
  backend.UpdateAudio(1.0f);
  EXPECT_NEAR(source->time(), source->clip->length() * 0.5f, 0.01f) << "a paused source keeps its place";
  source->UnPause();
  engine::AudioListener::SetPause(true);
  backend.UpdateAudio(1.0f);
  EXPECT_NEAR(source->time(), source->clip->length() * 0.5f, 0.01f) << "the paused listener holds every source";
  engine::AudioListener::SetPause(false);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
