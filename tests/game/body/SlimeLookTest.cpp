// The workshop's kind look and the base kinds of its first step.
#include <gtest/gtest.h>

#include <optional>

#include "engine/EngineFixture.h"
#include "engine/render/Renderers.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MeshDeformerInput.h"
#include "game/body/SlimeLook.h"
#include "game/creation/MakeSlimes.h"

namespace {

// Builds a small workshop scene and checks which springs, force, material and tiling each kind of
// slime gets. The wizard is the centre: AssignSlimeType turns a base index into the kind kept in
// the slime's record, and ApplySlimesTypeFactors writes that kind's look to the deformer, input
// and renderer wired to it. The tests run no frames of their own, so they read what those calls
// wrote directly. The last test needs no scene and asks the lookup functions themselves.
class WorkshopLookTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Build();
  }
  // A fresh workshop slime; also between the rows of a table test.
  void Build() {
    // Pointers from an earlier Build must not be used after this reset; the lines below renew each
    // of the fixture's fields.
    engine::Runtime::Get().ResetForTests();
    body = scene().CreateObject("Slime");
    body->AddComponent<engine::MeshFilter>();
    renderer = body->AddComponent<engine::MeshRenderer>();
    // The look goes into slot 1, so the list needs two entries; the name tells an untouched slot
    // from a replaced one.
    renderer->sharedMaterials = {std::make_shared<engine::Material>(), std::make_shared<engine::Material>()};
    renderer->sharedMaterials[1]->name = "scene body";
    deformer = body->AddComponent<MeshDeformer>();
    input = scene().CreateObject("Input")->AddComponent<MeshDeformerInput>();
    wizard = scene().CreateObject("MakeSlimes")->AddComponent<MakeSlimes>();
    wizard->slimeObject = body;
    wizard->meshDeformer = deformer;
    wizard->meshDeformerInput = input;
    // The rows use material indices 0 to 3, and the number in the name shows which one the
    // renderer ended up with.
    for (int m = 0; m < 4; ++m) {
      wizard->slimeMaterials.push_back(std::make_shared<engine::Material>());
      wizard->slimeMaterials.back()->name = "material " + std::to_string(m);
    }
    wizard->slime = std::make_shared<UserSlimeData>();
  }

  engine::GameObject* body = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  MeshDeformer* deformer = nullptr;
  MeshDeformerInput* input = nullptr;
  MakeSlimes* wizard = nullptr;
};

TEST_F(WorkshopLookTest, EveryKindSetsItsSpringsForceMaterialAndTiling) {
  struct Row {
    int kind;
    // Empty for a kind without a workshop look; the numbers after it in the row are then not read.
    std::optional<int> material;
    float springForce, dampingDown, dampingUp, force;
    glm::vec2 scale;
  };
  // Row {4, 1, 45, 4.31, 10.2, 10, {2, 1}} reads: kind 4 shows material 1 tiled 2 by 1, with
  // spring 45, damping 4.31 down and 10.2 up, and force 10.
  const Row rows[] = {
      {0, 0, 32.0f, 1.96f, 4.28f, 12.0f, {2, 2}},   {1, 3, 30.0f, 3.0f, 7.5f, 5.0f, {3, 3}},
      {2, 0, 75.2f, 5.5f, 3.0f, 5.0f, {3, 3}},      {3, std::nullopt, 0, 0, 0, 0, {}},
      {4, 1, 45.0f, 4.31f, 10.2f, 10.0f, {2, 1}},   {5, 2, 60.0f, 4.31f, 10.2f, 10.0f, {1, 2}},
      {6, std::nullopt, 0, 0, 0, 0, {}},            {7, 3, 30.0f, 1.96f, 7.5f, 5.0f, {3, 3}},
      {8, 2, 110.0f, 5.0f, 3.83f, 15.0f, {4, 3}},   {9, 2, 90.0f, 5.0f, 3.83f, 15.0f, {4, 2}},
      {10, std::nullopt, 0, 0, 0, 0, {}},           {11, std::nullopt, 0, 0, 0, 0, {}},
      {12, std::nullopt, 0, 0, 0, 0, {}},           {-4, std::nullopt, 0, 0, 0, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    // Without a fresh scene, a kind that sets nothing would be compared with what the row before
    // it left behind.
    Build();
    wizard->ApplySlimesTypeFactors(static_cast<SlimeType>(row.kind));
    if (!row.material) {
      // The components are constructed with 20 and 10, so these values mean that spring and force
      // were not written.
      EXPECT_EQ(deformer->springForce, 20.0f);
      EXPECT_EQ(input->force, 10.0f);
      EXPECT_EQ(renderer->sharedMaterials[1]->name, "scene body");
      continue;
    }
    EXPECT_EQ(deformer->springForce, row.springForce);
    EXPECT_EQ(deformer->dampingDown, row.dampingDown);
    EXPECT_EQ(deformer->dampingUp, row.dampingUp);
    EXPECT_EQ(input->force, row.force);
    EXPECT_EQ(renderer->materials()[1]->name, "material " + std::to_string(*row.material));
    EXPECT_EQ(renderer->materials()[1]->mainTextureScale, row.scale);
    // The scene's list keeps its own tiling.
    EXPECT_EQ(wizard->slimeMaterials[*row.material]->mainTextureScale, glm::vec2(1.0f));
  }
}

TEST_F(WorkshopLookTest, BaseIndexBecomesTheKindAndAnyOtherIndexKeepsIt) {
  // The position is the base index: 1 gives Blistered, 6 gives Lava.
  const SlimeType kinds[] = {SlimeType::Classic, SlimeType::Blistered,   SlimeType::HighVoltage,
                             SlimeType::Organic, SlimeType::LiquidMetal, SlimeType::Slime,
                             SlimeType::Lava,    SlimeType::LiquidPlastic};
  for (int index = 0; index < 8; ++index) {
    wizard->AssignSlimeType(index);
    EXPECT_EQ(wizard->slime->slimeType, kinds[index]) << index;
  }
  // The loop ended on LiquidPlastic, so a known kind is put in first; 8 and -1 are the indices
  // just outside the range.
  wizard->slime->slimeType = SlimeType::Classic;
  for (int index : {8, -1, 100}) wizard->AssignSlimeType(index);
  EXPECT_EQ(wizard->slime->slimeType, SlimeType::Classic);
}

TEST_F(WorkshopLookTest, BaseOneMakesABlisteredSlimeWithMaterialZero) {
  wizard->AssignSlimeType(1);
  // Index 1 has become Blistered, whose look is the row of kind 2 above: spring 75.2, material 0,
  // tiling 3 by 3.
  wizard->ApplySlimesTypeFactors(wizard->slime->slimeType);
  EXPECT_EQ(deformer->springForce, 75.2f);
  EXPECT_EQ(renderer->materials()[1]->name, "material 0");
  EXPECT_EQ(renderer->materials()[1]->mainTextureScale, glm::vec2(3.0f, 3.0f));
}

TEST(SlimeLook, EveryKindAPlayerMakesHasAPictureAndALookInBothScenes) {
  for (int index = 0; index < 8; ++index) {
    // Dereferenced without a check, so the loop has to stay within the eight indices that have a
    // kind.
    const SlimeType kind = *body::KindOfBaseIndex(index);
    EXPECT_TRUE(body::UserCreatedTextureIndex(kind)) << index;
    EXPECT_TRUE(body::WorkshopLookOf(kind)) << index;
    EXPECT_TRUE(body::PlayLookOf(kind)) << index;
  }
  // No base index leads to these four kinds.
  for (SlimeType kind : {SlimeType::Magical, SlimeType::Depth, SlimeType::Flare, SlimeType::Glitter})
    EXPECT_FALSE(body::UserCreatedTextureIndex(kind));
}

}  // namespace
