// The ripple surface: waves along the normals after the frame steps, and off again.
#include <memory>

#include "engine/EngineFixture.h"
#include "engine/render/Renderers.h"
#include "engine/motion/Ripple.h"

namespace {

// Builds a flat strip, lets a Ripple wave it for some frames and compares the filter's own mesh
// with the shared one. The waved positions are read through mesh(), while sharedMesh supplies the
// rest pose and must stay as it was built. Strip makes a new mesh on every call, so no two filters
// share vertices. Disabling the ripple or hiding its object should bring the rest pose back,
// unless something else has written the mesh since.
std::shared_ptr<engine::Mesh> Strip() {
  auto mesh = std::make_shared<engine::Mesh>();
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> triangles;
  for (int i = 0; i < 20; ++i) {
    vertices.push_back({0.1f * i, 1.0f, 0.0f});
    vertices.push_back({0.1f * i, 1.0f, 0.3f});
  }
  // Stops at the last whole quad: with 40 vertices i ends at 36, whose quad uses 36 to 39, so
  // there are 19 quads and 38 triangles.
  for (std::uint32_t i = 0; i + 3 < vertices.size(); i += 2) triangles.insert(triangles.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  mesh->RecalculateNormals();
  return mesh;
}

class RippleTest : public EngineTest {};

TEST_F(RippleTest, WavesMoveVerticesAlongTheirNormalsAndSwitchingOffGivesTheSurfaceBack) {
  engine::GameObject* object = scene().CreateObject("Surface");
  auto* filter = object->AddComponent<engine::MeshFilter>();
  filter->sharedMesh = Strip();
  auto* ripple = object->AddComponent<engine::Ripple>();
  ripple->centre = {0.0f, 1.0f, 0.0f};
  ripple->amplitude = 0.05f;
  // Copied by value before the first frame, so a write into the shared mesh would show up as a
  // difference later.
  const std::vector<glm::vec3> rest = filter->sharedMesh->vertices();
  const std::vector<glm::vec3> normals = filter->sharedMesh->normals();
  Frames(10);

  const auto& waved = filter->mesh()->vertices();
  bool moved = false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // Worked out from the rest pose after ten frames, so offsets that piled up from frame to frame
    // would fail here.
    const glm::vec3 expected = rest[i] + normals[i] * ripple->OffsetAt(rest[i]);
    EXPECT_NEAR(glm::distance(waved[i], expected), 0.0f, 1e-6f) << i;
    // Without this flag a ripple whose offsets were all zero would pass the comparison above.
    moved = moved || glm::distance(waved[i], rest[i]) > 1e-3f;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(filter->sharedMesh->vertices(), rest);  // the shared asset never changes

  ripple->SetEnabled(false);
  // No frame runs between the switch and this check, so the surface has to be restored within
  // SetEnabled itself, and exactly.
  EXPECT_EQ(filter->mesh()->vertices(), rest);
  EXPECT_EQ(filter->mesh()->normals(), normals);
  Frames(5);
  EXPECT_EQ(filter->mesh()->vertices(), rest);
}

TEST_F(RippleTest, ASurfaceRewrittenByOthersIsNotPutBackToAStaleCopy) {
  engine::GameObject* object = scene().CreateObject("Surface");
  auto* filter = object->AddComponent<engine::MeshFilter>();
  filter->sharedMesh = Strip();
  auto* ripple = object->AddComponent<engine::Ripple>();
  Frames(3);
  // A deformer writes its own positions after the waves went on.
  std::vector<glm::vec3> pushed = filter->sharedMesh->vertices();
  for (auto& v : pushed) v.y += 0.5f;
  filter->mesh()->SetVertices(pushed);
  ripple->SetEnabled(false);
  EXPECT_EQ(filter->mesh()->vertices(), pushed);
}

TEST_F(RippleTest, AHolderRipplesOnlyItsShownChildren) {
  engine::GameObject* holder = scene().CreateObject("Bodies");
  auto* ripple = holder->AddComponent<engine::Ripple>();
  std::vector<engine::MeshFilter*> filters;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* child = holder->CreateChild("Body " + std::to_string(i));
    filters.push_back(child->AddComponent<engine::MeshFilter>());
    filters.back()->sharedMesh = Strip();
    child->SetActive(i == 1);
  }
  Frames(5);
  EXPECT_EQ(ripple->surfacesWithWaves(), 1);
  EXPECT_NE(filters[1]->mesh()->vertices(), filters[1]->sharedMesh->vertices());
  EXPECT_EQ(filters[0]->drawnMesh(), filters[0]->sharedMesh);  // never touched

  // Swaps which child is shown while the ripple runs: the count stays 1, but the newly hidden
  // child must be flat again.
  filters[1]->gameObject().SetActive(false);
  filters[2]->gameObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(ripple->surfacesWithWaves(), 1);
  EXPECT_EQ(filters[1]->mesh()->vertices(), filters[1]->sharedMesh->vertices());
}

}  // namespace
