// The deformer's springs and pushes on small meshes whose numbers can be worked by hand.
#include "game/body/MeshDeformer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineFixture.h"
#include "engine/render/Renderers.h"
#include "engine/motion/Ripple.h"
#include "engine/core/Time.h"
#include "game/body/BlobMesh.h"
#include "tests/game/body/MeshDeformerTestAccess.h"

namespace {

using Access = MeshDeformerTestAccess;

std::shared_ptr<engine::Mesh> PointsMesh(std::vector<glm::vec3> points) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(points);
  return mesh;
}

class MeshDeformerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MeshDeformer::mouseDown = false;
  }
  void TearDown() override {
    MeshDeformer::mouseDown = false;
    EngineTest::TearDown();
  }
  // An object with the mesh and a deformer, set up by one frame.
  MeshDeformer* Body(std::shared_ptr<engine::Mesh> mesh, float scale = 1.0f) {
    auto* object = scene().CreateObject("slime");
    object->transform().localScale = glm::vec3(scale);
    object->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    auto* deformer = object->AddComponent<MeshDeformer>();
    Frames(1);
    return deformer;
  }
};

TEST_F(MeshDeformerTest, StartsWithItsConstructionValues) {
  MeshDeformer d;
  EXPECT_EQ(d.springForce, 20.0f);
  EXPECT_EQ(d.dampingDown, 5.0f);
  EXPECT_EQ(d.dampingUp, 5.0f);
  EXPECT_EQ(Access::Scale(d), 1.0f);
  EXPECT_FALSE(d.isSetUp());
}

TEST_F(MeshDeformerTest, AtRestNothingMovesAtAll) {
  auto blob = body::MakeBlobMesh({.level = 2});
  auto* d = Body(blob);
  Frames(20);
  for (int i = 0; i < blob->vertexCount(); ++i) {
    ASSERT_EQ(Access::Displaced(*d, i), blob->vertices()[i]);
    ASSERT_EQ(d->mesh()->vertices()[i], blob->vertices()[i]);
  }
}

TEST_F(MeshDeformerTest, OneSpringStepOfASingleVertex) {
  auto* d = Body(PointsMesh({{0, 0, 0}}));
  Access::Put(*d, 0, {0.1f, 0, 0}, {0, 0, 0});
  const auto version = d->mesh()->version();
  Frames(1);
  EXPECT_FLOAT_EQ(Access::Velocity(*d, 0).x, -0.036f);
  EXPECT_FLOAT_EQ(Access::Displaced(*d, 0).x, 0.09928f);
  EXPECT_EQ(Access::Displaced(*d, 0).y, 0.0f);
  // Written into the object's own mesh, which the renderer then uploads again.
  EXPECT_FLOAT_EQ(d->mesh()->vertices()[0].x, 0.09928f);
  EXPECT_GT(d->mesh()->version(), version);
}

TEST_F(MeshDeformerTest, APushFallsOffWithTheSquaredDistance) {
  // Vertices along x at these distances from the push point at the origin.
  const std::vector<float> distances = {0.0f, 1e-3f, 1.0f, 2.0f, 3.0f};
  std::vector<glm::vec3> points;
  for (float x : distances) points.emplace_back(x, 0, 0);
  auto* d = Body(PointsMesh(points));
  d->AddDeformingForce({0, 0, 0}, 10.0f);
  const std::vector<float> expected = {0.0f, 0.2f / (1.0f + 1e-6f), 0.1f, 0.04f, 0.02f};
  for (std::size_t i = 0; i < distances.size(); ++i) {
    SCOPED_TRACE(distances[i]);
    glm::vec3 v = Access::Velocity(*d, i);
    EXPECT_FLOAT_EQ(-v.x, expected[i]);  // towards the point
    EXPECT_EQ(v.y, 0.0f);
  }
  EXPECT_EQ(Access::Velocity(*d, 0), glm::vec3(0.0f));  // a vertex at the point gets nothing
  EXPECT_LT(-Access::Velocity(*d, 1).x, 0.2f);
}

TEST_F(MeshDeformerTest, PushesAddUpAndANegativeForcePushesAway) {
  auto* d = Body(PointsMesh({{1, 0, 0}}));
  d->AddDeformingForce({0, 0, 0}, 10.0f);
  d->AddDeformingForce({0, 0, 0}, 10.0f);
  EXPECT_FLOAT_EQ(Access::Velocity(*d, 0).x, -0.2f);
  d->AddDeformingForce({0, 0, 0}, -30.0f);
  EXPECT_FLOAT_EQ(Access::Velocity(*d, 0).x, 0.1f);
}

TEST_F(MeshDeformerTest, ManyPushesInOneFrameAllCount) {
  auto* d = Body(PointsMesh({{1, 0, 0}}));
  for (int k = 0; k < 40; ++k) d->AddDeformingForce({0, 0, 0}, 1.0f);
  EXPECT_NEAR(Access::Velocity(*d, 0).x, -40 * 0.01f, 1e-6f);
}

TEST_F(MeshDeformerTest, StoppedGameTimeChangesNothing) {
  auto* d = Body(PointsMesh({{1, 0, 0}}));
  Access::Put(*d, 0, {1.1f, 0, 0}, {0.5f, 0, 0});
  engine::Time::SetTimeScale(0.0f);
  Frames(1);
  ASSERT_EQ(engine::Time::deltaTime(), 0.0f);
  d->AddDeformingForce({0, 0, 0}, 10.0f);
  Frames(3);
  EXPECT_EQ(Access::Displaced(*d, 0), glm::vec3(1.1f, 0, 0));
  EXPECT_EQ(Access::Velocity(*d, 0), glm::vec3(0.5f, 0, 0));
}

TEST_F(MeshDeformerTest, ScaleTwoMeasuresPushesLongerAndMovesHalfAsFar) {
  auto* d = Body(PointsMesh({{1, 0, 0}}), 2.0f);
  EXPECT_EQ(Access::Scale(*d), 2.0f);
  // World origin is local origin; the vertex is 1 local unit away, 2 scaled units.
  d->AddDeformingForce({0, 0, 0}, 10.0f);
  EXPECT_FLOAT_EQ(Access::Velocity(*d, 0).x, -0.04f);
  // The spring works in local units; only the position step divides by the scale.
  Access::Put(*d, 0, {1.1f, 0, 0}, {0, 0, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(Access::Velocity(*d, 0).x, -0.036f);
  EXPECT_FLOAT_EQ(Access::Displaced(*d, 0).x - 1.0f, 0.1f - 0.036f * 0.02f / 2.0f);
}

// A push waits for the next frame step, but counts with the step and the scale of the moment
// it was made: a body whose push is applied at once and one whose push waits for a frame
// that is longer and finds the body grown end that frame in exactly the same place.
TEST_F(MeshDeformerTest, AWaitingPushKeepsTheStepAndScaleOfItsMoment) {
  auto blob = body::MakeBlobMesh({.level = 1});
  MeshDeformer* atOnce = Body(blob);
  MeshDeformer* waiting = Body(blob);
  ASSERT_EQ(engine::Time::deltaTime(), 0.02f);
  for (MeshDeformer* d : {atOnce, waiting}) d->AddDeformingForce({0.3f, 0.9f, 0.2f}, 12.0f);
  Access::Settle(*atOnce);
  ASSERT_EQ(Access::Pending(*waiting), 1u);
  engine::Runtime::Get().SetFixedStep(0.05f);
  for (MeshDeformer* d : {atOnce, waiting}) d->transform().localScale = glm::vec3(2.0f);
  Frames(1);
  ASSERT_EQ(engine::Time::deltaTime(), 0.05f);
  bool moved = false;
  for (int i = 0; i < blob->vertexCount(); ++i) {
    ASSERT_EQ(Access::Velocity(*waiting, i), Access::Velocity(*atOnce, i)) << "vertex " << i;
    ASSERT_EQ(Access::Displaced(*waiting, i), Access::Displaced(*atOnce, i)) << "vertex " << i;
    moved |= Access::Displaced(*waiting, i) != Access::Original(*waiting, i);
  }
  EXPECT_TRUE(moved);
}

TEST_F(MeshDeformerTest, TheHeldPointerPicksTheDampingAndALargeOneFlipsTheVelocity) {
  struct Case {
    bool held;
    float down, up;
    float step;
    float expected;  // velocity after one step from 1 at rest
  };
  const Case cases[] = {
      {false, 1.0f, 5.0f, 0.02f, 0.9f},
      {true, 1.0f, 5.0f, 0.02f, 0.98f},
      {false, 5.0f, 10.2f, 0.1f, -0.02f},  // c x dt above 1 reverses instead of stopping
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    engine::Runtime::Get().SetFixedStep(c.step);
    auto* d = Body(PointsMesh({{0, 0, 0}}));
    d->dampingDown = c.down;
    d->dampingUp = c.up;
    MeshDeformer::mouseDown = c.held;
    Access::Put(*d, 0, {0, 0, 0}, {1, 0, 0});
    Frames(1);
    EXPECT_NEAR(Access::Velocity(*d, 0).x, c.expected, 1e-6f);
  }
}

TEST_F(MeshDeformerTest, PushesBeforeSetUpAreIgnored) {
  auto* object = scene().CreateObject("slime");
  object->AddComponent<engine::MeshFilter>()->sharedMesh = PointsMesh({{1, 0, 0}});
  auto* d = object->AddComponent<MeshDeformer>();
  d->AddDeformingForce({0, 0, 0}, 10.0f);
  Frames(2);
  EXPECT_EQ(Access::Velocity(*d, 0), glm::vec3(0.0f));
  EXPECT_EQ(Access::Displaced(*d, 0), glm::vec3(1, 0, 0));
}

TEST_F(MeshDeformerTest, DeformsItsOwnCopyAndLeavesTheSharedMeshAlone) {
  auto blob = body::MakeBlobMesh({.level = 2});
  auto* a = Body(blob);
  auto* b = Body(blob);
  a->AddDeformingForce(blob->vertices()[0] * 1.1f, 10.0f);
  Frames(3);
  EXPECT_NE(a->mesh(), blob);
  EXPECT_NE(a->mesh()->vertices()[0], blob->vertices()[0]);
  EXPECT_EQ(b->mesh()->vertices()[0], blob->vertices()[0]);
  EXPECT_EQ(blob->vertices()[0], Access::Original(*a, 0));
  // The dented top leans towards the push and its normals follow the new shape.
  engine::Mesh expected = *a->mesh();
  expected.RecalculateNormals();
  EXPECT_EQ(a->mesh()->normals(), expected.normals());
}

TEST_F(MeshDeformerTest, WritesTheMeshInPlaceEveryFrame) {
  auto* d = Body(body::MakeBlobMesh({.level = 2}));
  const auto* vertices = d->mesh()->vertices().data();
  const auto* normals = d->mesh()->normals().data();
  auto version = d->mesh()->version();
  Frames(2);
  EXPECT_EQ(d->mesh()->vertices().data(), vertices);
  EXPECT_EQ(d->mesh()->normals().data(), normals);
  EXPECT_EQ(d->mesh()->version(), version + 2);
}

TEST_F(MeshDeformerTest, AnObjectWithoutAMeshIsReportedAndLeftAlone) {
  auto* object = scene().CreateObject("empty");
  auto* d = object->AddComponent<MeshDeformer>();
  Frames(2);
  d->AddDeformingForce({0, 0, 0}, 10.0f);
  EXPECT_FALSE(d->isSetUp());
  EXPECT_EQ(CountLevel(engine::LogLevel::Warning), 1);
}

}  // namespace

namespace {

// A ripple on the holder of the shown body is put on in the deformer's own pass: the drawn
// surface carries the same waves the ripple puts on a plain mesh beside it, the body's own
// positions never carry them, and switching the ripple off gives the plain surface back at
// the next frame step.
TEST_F(MeshDeformerTest, AHoldersRippleIsPutOnInTheDeformersPassAndOnlyOnTheDrawnSurface) {
  auto blob = body::MakeBlobMesh({.level = 2});
  auto* holder = scene().CreateObject("bodies");
  auto* ripple = holder->AddComponent<engine::Ripple>();
  ripple->amplitude = 0.05f;
  auto* object = holder->CreateChild("slime");
  object->AddComponent<engine::MeshFilter>()->sharedMesh = blob;
  auto* d = object->AddComponent<MeshDeformer>();
  auto* plain = holder->CreateChild("plain")->AddComponent<engine::MeshFilter>();
  plain->sharedMesh = blob;
  Frames(12);

  const auto& drawn = d->mesh()->vertices();
  const auto& byTheRipple = plain->mesh()->vertices();
  float largest = 0.0f, worst = 0.0f;
  for (int i = 0; i < blob->vertexCount(); ++i) {
    ASSERT_EQ(Access::Displaced(*d, i), blob->vertices()[i]) << "the waves reached the body's own positions";
    largest = std::max(largest, glm::distance(drawn[i], blob->vertices()[i]));
    worst = std::max(worst, glm::distance(drawn[i], byTheRipple[i]));
  }
  EXPECT_GT(largest, 0.01f);
  EXPECT_LT(worst, 1e-5f);
  EXPECT_EQ(ripple->surfacesWithWaves(), 1);  // only the plain mesh is the ripple's to wave

  ripple->SetEnabled(false);
  Frames(1);
  for (int i = 0; i < blob->vertexCount(); ++i) ASSERT_EQ(d->mesh()->vertices()[i], blob->vertices()[i]) << i;
}

// Smoothed shading normals change the lighting only: the same pushes give the same surface
// and the same body, and the sharpest crease at a pulled tip is softer.
TEST_F(MeshDeformerTest, SmoothedShadingNormalsLeaveTheSurfaceAndTheBodyAlone) {
  auto blob = body::MakeBlobMesh({.level = 3});
  MeshDeformer* plain = Body(blob);
  MeshDeformer* smooth = Body(blob);
  smooth->shadingSmoothing = 1;
  for (int frame = 0; frame < 20; ++frame) {
    for (MeshDeformer* d : {plain, smooth}) d->AddDeformingForce(blob->vertices()[0] * 1.05f, 8.0f);
    Frames(1);
  }
  auto sharpest = [&](const MeshDeformer& d) {
    float lowest = 1.0f;
    const auto& n = d.mesh()->normals();
    const auto& t = blob->triangles();
    for (std::size_t i = 0; i < t.size(); ++i) lowest = std::min(lowest, glm::dot(n[t[i]], n[t[i - i % 3 + (i + 1) % 3]]));
    return lowest;
  };
  for (int i = 0; i < blob->vertexCount(); ++i) {
    ASSERT_EQ(Access::Displaced(*plain, i), Access::Displaced(*smooth, i)) << i;
    ASSERT_EQ(plain->mesh()->vertices()[i], smooth->mesh()->vertices()[i]) << i;
    ASSERT_NEAR(glm::length(smooth->mesh()->normals()[i]), 1.0f, 1e-5f) << i;
  }
  EXPECT_GT(sharpest(*smooth), sharpest(*plain) + 0.05f);  // cosines: larger is softer
}

}  // namespace
