// Which surfaces go into the picture kept between frames: those unchanged for a while, out
// again as soon as anything about them changes, and none when the view or the light moves.
#include "render/StillSurfaces.h"

#include <functional>
#include <string>

#include "EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"

namespace {

using engine::StillSurfaces;

// A small scene of a camera and two triangles is run frame by frame through a real draw list into
// StillSurfaces, which decides what belongs in the kept picture. Frame gives the names of the
// surfaces in it, and Frames counts how often it had to be drawn again. The tests first let the
// scene rest for kFramesStill frames plus one, the frame on which both bodies enter, then change
// something and look at the names, the redraw flag and the moving area.
std::shared_ptr<engine::Texture2D> OpaquePicture() {
  auto picture = std::make_shared<engine::Texture2D>(2, 2);
  for (int i = 0; i < 4; ++i) picture->SetPixel(i % 2, i / 2, {200, 100, 50, 255});
  return picture;
}

// The members must stay public: the change functions in the case table reach them through a
// StillSurfacesTest reference, and a derived test body may not use protected members through its
// base type.
class StillSurfacesTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    // The same size as the view built in Frame, so that WorldToScreenPoint and the moving area can
    // be compared in the same pixels.
    engine::Screen::SetSize(400, 300);
    camera_ = scene().CreateObject("Camera")->AddComponent<engine::Camera>();
    camera_->transform().localPosition = {0.0f, 0.0f, -10.0f};
    bowl_ = Body("bowl", {0.0f, 0.0f, 0.0f});
    slime_ = Body("slime", {3.0f, 0.0f, 0.0f});
  }
  // Each body has its own mesh and material, so a change to one leaves the other untouched. The
  // triangles reach one unit to either side: the bowl spans x from -1 to 1 and the slime from 2 to
  // 4, without overlap.
  engine::GameObject* Body(const char* name, glm::vec3 at) {
    engine::GameObject* object = scene().CreateObject(name);
    object->transform().localPosition = at;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    object->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    object->AddComponent<engine::MeshRenderer>()->sharedMaterials = {std::make_shared<engine::Material>()};
    return object;
  }
  // One frame: the view, the draw list, the decision. Gives the names in the picture.
  std::string Frame() {
    // Build comes first because the view takes its light from the list, and Update judges that
    // same list.
    list_.Build(*camera_);
    engine::FrameView view;
    view.width = 400;
    view.height = 300;
    view.viewProj = camera_->ProjectionMatrix() * camera_->ViewMatrix();
    view.eye = camera_->transform().position();
    view.light = list_.light();
    still_.Update(view, list_);
    std::string names;
    // The index given to still() is the item's place in the list, so the list must not be rebuilt
    // between Update and this loop. Names come out in list order, which the expected strings rely
    // on.
    for (std::size_t i = 0; i < list_.opaqueCount(); ++i)
      if (still_.still(i)) names += (names.empty() ? "" : " ") + list_.items()[i].renderer->gameObject().name;
    return names;
  }
  // Frames with `change` before each; how many of them drew the picture again.
  int Frames(int n, const std::function<void()>& change = {}) {
    // An empty change function is skipped; otherwise it runs before every frame, so nothing it
    // touches gets a frame of rest.
    int redraws = 0;
    for (int i = 0; i < n; ++i) {
      if (change) change();
      Frame();
      redraws += still_.redraw();
    }
    return redraws;
  }
  // Marks the mesh as changed without moving a vertex; the mark alone must count as a change.
  void Squish() { slime_->GetComponent<engine::MeshFilter>()->mesh()->MarkChanged(); }

  engine::Camera* camera_ = nullptr;
  engine::GameObject* bowl_ = nullptr;
  engine::GameObject* slime_ = nullptr;
  engine::DrawList list_;
  StillSurfaces still_;
};

TEST_F(StillSurfacesTest, SurfacesAtRestGoIntoThePictureOnceAndStay) {
  EXPECT_EQ(Frames(StillSurfaces::kFramesStill), 0);
  EXPECT_EQ(Frame(), "bowl slime") << "both have rested long enough";
  EXPECT_TRUE(still_.redraw());
  EXPECT_EQ(Frames(20), 0) << "nothing changed: the picture holds";
  EXPECT_TRUE(still_.any());
  EXPECT_EQ(still_.movingArea(), glm::ivec4(0)) << "nothing is drawn over the picture";
}

TEST_F(StillSurfacesTest, WhatChangesLeavesThePictureAtOnceAndComesBackAfterResting) {
  Frames(StillSurfaces::kFramesStill + 1);
  Squish();
  EXPECT_EQ(Frame(), "bowl");
  EXPECT_TRUE(still_.redraw()) << "the slime must come out of the picture";
  // The redraw that removed the slime happened in the frame before, so thirty more changes must
  // cost none.
  EXPECT_EQ(Frames(30, [this] { Squish(); }), 0) << "a squished slime does not disturb the picture of the bowl";
  EXPECT_EQ(Frames(StillSurfaces::kFramesStill + 1), 1) << "at rest again it goes back in, once";
  EXPECT_EQ(Frame(), "bowl slime");
}

TEST_F(StillSurfacesTest, AnythingThatChangesTheLookTakesASurfaceOut) {
  struct Case {
    const char* what;
    std::function<void(StillSurfacesTest&)> change;
    const char* still;
  };
  const Case cases[] = {
      {"moved", [](StillSurfacesTest& t) { t.slime_->transform().localPosition.y += 0.1f; }, "bowl"},
      {"tinted", [](StillSurfacesTest& t) {
         t.slime_->GetComponent<engine::MeshRenderer>()->materials()[0]->color.g = 0.5f; }, "bowl"},
      {"another picture", [](StillSurfacesTest& t) {
         t.slime_->GetComponent<engine::MeshRenderer>()->materials()[0]->mainTexture =
             OpaquePicture(); }, "bowl"},
      {"its picture repainted", [](StillSurfacesTest& t) {
         auto& m = *t.bowl_->GetComponent<engine::MeshRenderer>()->sharedMaterials[0];
         if (!m.mainTexture) m.mainTexture = OpaquePicture();
         m.mainTexture->MarkChanged(); }, "slime"},
      {"glossier", [](StillSurfacesTest& t) {
         t.bowl_->GetComponent<engine::MeshRenderer>()->sharedMaterials[0]->glossiness = 0.1f; }, "slime"},
      {"hidden", [](StillSurfacesTest& t) { t.slime_->SetActive(false); }, "bowl"},
      {"the camera moved", [](StillSurfacesTest& t) { t.camera_->transform().localPosition.x += 0.5f; }, ""},
      {"the light dimmed", [](StillSurfacesTest&) {
         engine::SceneManager::GetActiveScene().CreateObject("sun")->AddComponent<engine::Light>()->intensity = 0.1f; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier cases leave their changes in the scene, so the rest is counted afresh from the scene
    // as it now stands. The dimming light is never removed, and its case comes last.
    still_.Forget();
    // The bowl's picture is set up before the first change so that "repainted" is a change.
    auto& bowlMaterial = *bowl_->GetComponent<engine::MeshRenderer>()->sharedMaterials[0];
    if (!bowlMaterial.mainTexture) bowlMaterial.mainTexture = OpaquePicture();
    Frames(StillSurfaces::kFramesStill + 1);
    ASSERT_EQ(Frame(), "bowl slime");
    c.change(*this);
    EXPECT_EQ(Frame(), c.still);
    // Undoes the "hidden" case; without it the next case would not find the slime at rest.
    slime_->SetActive(true);
  }
}

TEST_F(StillSurfacesTest, TheMovingAreaCoversWhatIsDrawnOverThePicture) {
  Frames(StillSurfaces::kFramesStill + 1);
  Squish();
  Frame();
  // x is the left edge and z the width, so x + z is the right edge; a zero width would mean
  // nothing moves.
  const glm::ivec4 area = still_.movingArea();
  const glm::vec3 centre = camera_->WorldToScreenPoint(slime_->transform().position());
  ASSERT_GT(area.z, 0);
  EXPECT_LT(area.x, centre.x);
  EXPECT_GT(area.x + area.z, centre.x);
  // The bowl, three units to the side, lies outside it: its depths need not be drawn there.
  const glm::vec3 bowl = camera_->WorldToScreenPoint(bowl_->transform().position());
  EXPECT_GT(area.x, bowl.x);

  auto* sprite = scene().CreateObject("spark")->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = std::make_shared<engine::Sprite>();
  Frame();
  EXPECT_EQ(still_.movingArea(), glm::ivec4(0, 0, 400, 300)) << "a sprite counts for the whole screen";
}

}  // namespace
