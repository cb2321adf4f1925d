// Meshes, own copies of meshes and materials, textures and sprites.
#include "engine/render/Renderers.h"

#include "EngineFixture.h"
#include "support/TempFolder.h"

namespace {

// Checks render data on the CPU side, with no drawing: normals computed from triangles, copies
// split off from shared assets, and pixels taken through a PNG file and back. The tests share no
// data; each builds its own meshes, materials or textures.
class RenderDataTest : public EngineTest {};

TEST_F(RenderDataTest, RecalculatedNormalsAreAreaWeightedAndUnitLength) {
  engine::Mesh mesh;
  // A tent: two faces meeting at the ridge 0-1; the ridge normals lean between them.
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 1, -1}});
  mesh.SetTriangles({0, 1, 2, 0, 3, 1});
  auto before = mesh.version();
  // The face cross products are (0,-1,1) and (0,-1,-1); they sum to (0,-2,0), so both ridge
  // normals become (0,-1,0) with z cancelled.
  mesh.RecalculateNormals();
  EXPECT_GT(mesh.version(), before);
  ASSERT_EQ(mesh.normals().size(), 4u);
  glm::vec3 ridge = mesh.normals()[0];
  EXPECT_NEAR(glm::length(ridge), 1.0f, 1e-6f);
  EXPECT_NEAR(ridge.z, 0.0f, 1e-6f);
  EXPECT_NEAR(glm::length(mesh.normals()[2]), 1.0f, 1e-6f);
  // Out-of-range indices are skipped, not read.
  mesh.SetTriangles({0, 1, 9});
  mesh.RecalculateNormals();
  // With its only triangle skipped, vertex 0 has no face to sum; its normal must be zero, not NaN
  // from normalizing nothing.
  EXPECT_EQ(mesh.normals()[0], glm::vec3(0.0f));
}

TEST_F(RenderDataTest, FilterAndRendererMakeOwnCopiesOnFirstUse) {
  auto shared = std::make_shared<engine::Mesh>();
  shared->SetVertices({{0, 0, 0}});
  auto sharedMaterial = std::make_shared<engine::Material>();
  engine::GameObject* a = scene().CreateObject("a");
  auto* filter = a->AddComponent<engine::MeshFilter>();
  filter->sharedMesh = shared;
  auto* renderer = a->AddComponent<engine::MeshRenderer>();
  renderer->sharedMaterials = {sharedMaterial, sharedMaterial};
  EXPECT_EQ(filter->drawnMesh(), shared);
  // Calling mesh() splits off the copy, and drawnMesh() must return that copy from then on.
  filter->mesh()->MutableVertices()[0].x = 5.0f;
  EXPECT_EQ(shared->vertices()[0].x, 0.0f);
  EXPECT_EQ(filter->drawnMesh()->vertices()[0].x, 5.0f);
  renderer->materials()[1]->color = {1, 0, 0, 1};
  EXPECT_EQ(sharedMaterial->color, glm::vec4(1.0f));
  EXPECT_EQ(renderer->materials().size(), 2u);
  // Both slots began with the same material, yet each gets its own copy.
  EXPECT_NE(renderer->materials()[0], renderer->materials()[1]);
}

TEST_F(RenderDataTest, TexturesDecodeAndRefuseBrokenBytes) {
  engine::Texture2D t(4, 2, "t");
  t.SetPixel(3, 1, {1, 2, 3, 4});
  EXPECT_EQ(t.GetPixel(3, 1), glm::u8vec4(1, 2, 3, 4));
  EXPECT_EQ(t.GetPixel(9, 9), glm::u8vec4(0, 0, 0, 0));
  const TempFolder folder;
  const std::string path = folder / "texture_roundtrip.png";
  ASSERT_TRUE(t.SavePng(path));
  auto back = engine::Texture2D::LoadFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 4);
  // Alpha 4 is nearly transparent, so an exact match also rules out colours premultiplied on
  // saving.
  EXPECT_EQ(back->GetPixel(3, 1), glm::u8vec4(1, 2, 3, 4));
  const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_EQ(engine::Texture2D::Decode(junk, sizeof junk, "junk"), nullptr);
  EXPECT_EQ(engine::Texture2D::Decode(nullptr, 0, "empty"), nullptr);
  auto sprite = engine::Sprite::FromTexture(back, 50.0f);
  // The rect is in texture pixels; the 50 does not scale it.
  EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 4, 2));
}

}  // namespace
