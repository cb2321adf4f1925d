// The bend modifier: where points go, stacking, and recomputing only on change.
#include <cmath>
#include <memory>

#include "engine/motion/Bend.h"
#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// A flat strip along x from 0 to 4, in the y = 0 plane.
std::shared_ptr<engine::Mesh> Strip() {
  auto mesh = std::make_shared<engine::Mesh>();
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> triangles;
  for (int i = 0; i <= 40; ++i) {
    vertices.push_back({0.1f * i, 0.0f, 0.0f});
    vertices.push_back({0.1f * i, 0.0f, 0.5f});
  }
  for (std::uint32_t i = 0; i + 3 < vertices.size(); i += 2) triangles.insert(triangles.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  mesh->RecalculateNormals();
  return mesh;
}

}  // namespace

TEST(BendPointTest, PointsBeyondTheGizmoFollowTheArcThenGoStraight) {
  engine::Bend bend;
  bend.gizmoPosition = {1.0f, 0.0f, 0.0f};
  bend.angle = 90.0f;
  bend.length = 1.0f;
  const float r = 2.0f / kPi;  // a quarter turn over one unit
  struct Case {
    glm::vec3 in, out;
  };
  const Case cases[] = {
      {{0.5f, 0.0f, 0.2f}, {0.5f, 0.0f, 0.2f}},                 // before the gizmo: untouched
      {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},                 // on it
      {{2.0f, 0.0f, 0.3f}, {1.0f + r, r, 0.3f}},                // the arc's end: a quarter turn up
      {{1.5f, 0.0f, 0.0f}, {1.0f + r * std::sin(kPi / 4), r - r * std::cos(kPi / 4), 0.0f}},
      {{3.0f, 0.0f, 0.0f}, {1.0f + r, r + 1.0f, 0.0f}},          // past the arc: straight up
      {{2.0f, 0.1f, 0.0f}, {1.0f + r - 0.1f, r, 0.0f}},         // thickness kept towards the centre
  };
  for (const Case& c : cases) {
    glm::vec3 got = bend.BendPoint(c.in);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.out[i], 1e-5f) << "x " << c.in.x << " axis " << i;
  }
  bend.side = -1.0f;  // now the part below the gizmo curls, the rest stays
  EXPECT_EQ(bend.BendPoint({2.0f, 0.0f, 0.0f}), glm::vec3(2.0f, 0.0f, 0.0f));
  glm::vec3 mirrored = bend.BendPoint({0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(mirrored.x, 1.0f - r, 1e-5f);
  EXPECT_NEAR(mirrored.y, r, 1e-5f);
  bend.angle = 0.0f;
  EXPECT_EQ(bend.BendPoint({0.0f, 0.0f, 0.0f}), glm::vec3(0.0f));
}

class BendTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    object = scene().CreateObject("Banner");
    filter = object->AddComponent<engine::MeshFilter>();
    filter->sharedMesh = Strip();
  }
  const engine::Mesh& Shown() { return *filter->drawnMesh(); }
  engine::GameObject* object = nullptr;
  engine::MeshFilter* filter = nullptr;
};

TEST_F(BendTest, BendsStackInComponentOrderAndRecomputeOnlyWhenChanged) {
  auto* first = object->AddComponent<engine::Bend>();
  first->gizmoPosition.x = 3.0f;
  auto* second = object->AddComponent<engine::Bend>();
  second->gizmoPosition.x = 1.0f;
  second->side = -1.0f;
  Frames(1);
  const glm::vec3 last = Shown().vertices().back();   // rest x 4: curled by the first bend
  const glm::vec3 firstVertex = Shown().vertices().front();  // rest x 0: curled by the second
  EXPECT_EQ(last, first->BendPoint({4.0f, 0.0f, 0.5f}));
  EXPECT_EQ(firstVertex, second->BendPoint(first->BendPoint({0.0f, 0.0f, 0.0f})));
  EXPECT_GT(last.y, 0.1f);

  const std::uint64_t version = Shown().version();
  Frames(3);
  EXPECT_EQ(Shown().version(), version);  // nothing changed: nothing rewritten
  first->gizmoPosition.x = 3.5f;
  Frames(1);
  EXPECT_NE(Shown().version(), version);
  EXPECT_EQ(Shown().vertices().back(), first->BendPoint({4.0f, 0.0f, 0.5f}));

  first->SetEnabled(false);
  second->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(Shown().vertices().back(), glm::vec3(4.0f, 0.0f, 0.5f));  // the rest shape again
}
