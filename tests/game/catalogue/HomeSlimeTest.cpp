// The home view's slime, dressed as the selected record: the kind's body, its picture and
// colour, and the decoration layer over it.
#include <memory>
#include <string>

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"
#include "game/catalogue/HomeSlime.h"

// Holds one HomeSlime with four bodies and short picture lists, so a test can dress it and read
// the result directly. The renderer is kept for body 1 alone, so a test that reads Layer has to
// dress a record whose kind shows that body.
class HomeSlimeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    home = scene().CreateObject("Home")->AddComponent<HomeSlime>();
    // The play scene's four bodies, the jelly one (1) showing.
    for (int k = 0; k < 4; ++k) {
      engine::GameObject* object = scene().CreateObject("Home Body " + std::to_string(k));
      auto* r = object->AddComponent<engine::MeshRenderer>();
      // Two separate materials, since the decoration and the body surface are changed
      // independently of each other.
      r->sharedMaterials = {std::make_shared<engine::Material>(), std::make_shared<engine::Material>()};
      object->SetActive(k == 1);
      home->bodies.emplace_back(object);
      if (k == 1) renderer = r;
    }
    for (int i = 0; i < 8; ++i) home->userCreatedSlimeTextures.push_back(Picture("user " + std::to_string(i)));
    for (int i = 0; i < 4; ++i) home->preDefineSlimeTextures.push_back(Picture("ready " + std::to_string(i)));
    // Counts from 1 so that a picture's name matches the record's number: decorationItem 3 is
    // element 2, named "decoration 3".
    for (int i = 1; i <= 3; ++i) home->decorationItems.push_back(Picture("decoration " + std::to_string(i)));
  }

  static std::shared_ptr<engine::Texture2D> Picture(const std::string& name) {
    return std::make_shared<engine::Texture2D>(2, 2, name);
  }
  static std::string NameOf(const std::shared_ptr<engine::Texture2D>& t) { return t ? t->name : "(none)"; }

  // The layers as the slime shows them: the decoration (0) and the body surface (1).
  engine::Material& Layer(int element) { return *renderer->materials()[element]; }

  engine::MeshRenderer* renderer = nullptr;
  HomeSlime* home = nullptr;
};

TEST_F(HomeSlimeTest, TheDecorationLayerShowsPictureKMinusOneOrNothing) {
  struct Row {
    bool userCreated;
    int decoration;
    float alpha;
    const char* picture;
    glm::vec2 scale;
    const char* body;
  };
  const Row rows[] = {
      {true, 0, 0.0f, "(none)", {1, 1}, "user 0"},
      {true, 1, 1.0f, "decoration 1", {10, 10}, "user 0"},
      {true, 3, 1.0f, "decoration 3", {10, 10}, "user 0"},
      // A ready-made slime shows the picture its Id chose and never a decoration.
      {false, 2, 0.0f, "(none)", {1, 1}, "ready 2"},
  };
  // All rows dress the same home, so the layer is put back first; otherwise the 10 by 10 tiling of
  // the third row would still be there for the last one, which expects 1 by 1. The starting alpha
  // of 0.5 is neither of the expected values, so both hiding and showing are visible as a change.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.decoration);
    engine::Material& decoration = Layer(0);
    decoration.color = {0.2f, 0.4f, 0.6f, 0.5f};
    decoration.mainTexture = nullptr;
    decoration.mainTextureScale = {1.0f, 1.0f};
    UserSlimeData slime;
    slime.userCreated = row.userCreated;
    // The Id is 2 in each row, yet it picks a picture for the ready-made row alone; the player's
    // rows still get "user 0".
    slime.Id = 2;
    slime.decorationItem = row.decoration;
    home->Dress(&slime);
    EXPECT_EQ(decoration.color, glm::vec4(0.2f, 0.4f, 0.6f, row.alpha));
    EXPECT_EQ(NameOf(decoration.mainTexture), row.picture);
    EXPECT_EQ(decoration.mainTextureScale, row.scale);
    EXPECT_EQ(NameOf(Layer(1).mainTexture), row.body);
  }
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(HomeSlimeTest, ADecorationTheListLacksIsReportedAndLeavesTheLayerAsItWas) {
  Layer(0).color = {0.2f, 0.4f, 0.6f, 0.5f};
  UserSlimeData slime;
  // Number 4 means element 3, one past the three pictures.
  slime.decorationItem = 4;
  home->Dress(&slime);
  EXPECT_EQ(Layer(0).color, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
  EXPECT_EQ(Layer(0).mainTexture, nullptr);
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 1);
}

// Blistered, Organic and Slime have bodies of their own, while Classic, Glitter and Magical share
// body 1. The same home goes through all rows, so each step must also hide what the step before it
// showed.
TEST_F(HomeSlimeTest, TheKindsBodyIsShownAndTheOthersHidden) {
  const struct {
    SlimeType kind;
    int body;
  } rows[] = {{SlimeType::Blistered, 0}, {SlimeType::Organic, 3}, {SlimeType::Slime, 2},
              {SlimeType::Classic, 1},   {SlimeType::Glitter, 1}, {SlimeType::Magical, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.kind));
    UserSlimeData slime;
    slime.slimeType = row.kind;
    home->Dress(&slime);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(home->bodies[k].Get()->activeSelf(), k == row.body) << "body " << k;
    EXPECT_EQ(home->shownBody(), home->bodies[row.body].Get());
  }
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(HomeSlimeTest, AKindWhoseBodyIsMissingIsReportedAndTheShownBodyStays) {
  // Keeps bodies 0 and 1; Organic needs body 3. The old body stays active, but shownBody gives
  // null rather than that old body.
  home->bodies.resize(2);
  UserSlimeData slime;
  slime.slimeType = SlimeType::Organic;
  home->Dress(&slime);
  EXPECT_TRUE(home->bodies[1].Get()->activeSelf());
  EXPECT_EQ(home->shownBody(), nullptr);
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 1);
}
