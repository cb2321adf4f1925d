// The mesh collider's tree gives exactly the hit that testing every triangle in order gives,
// and follows the mesh as its vertices move and its triangles change.
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/render/Physics.h"

#include "EngineFixture.h"

namespace {

using engine::Camera;

// A lumpy ball of rings (a few thousand triangles), open at the poles so that no triangle is
// degenerate (a sliver of no area can give the every-triangle test a hit that is not there).
std::shared_ptr<engine::Mesh> LumpyBall(int rings, int segments) {
  std::vector<glm::vec3> v;
  std::vector<std::uint32_t> t;
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const float polar = 3.14159265f * (r + 0.5f) / (rings + 1), around = 6.2831853f * s / segments;
      const float lump = 1.0f + 0.15f * std::sin(5.0f * around) * std::sin(3.0f * polar);
      v.emplace_back(lump * std::sin(polar) * std::cos(around), lump * std::cos(polar),
                     lump * std::sin(polar) * std::sin(around));
    }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = r * segments + s, b = r * segments + (s + 1) % segments;
      const std::uint32_t c = a + segments, d = b + segments;
      t.insert(t.end(), {a, c, b, b, c, d});
    }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(v);
  mesh->SetTriangles(t);
  return mesh;
}

struct PlainHit {
  float t;
  glm::vec3 normal;
};

// Every triangle in order, the first of equal distances kept: the yardstick.
std::optional<PlainHit> EveryTriangle(const engine::Mesh& mesh, glm::vec3 o, glm::vec3 d) {
  const auto& v = mesh.vertices();
  const auto& tri = mesh.triangles();
  float best = engine::kNoDistanceLimit;
  glm::vec3 bestNormal(0.0f);
  for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
    if (tri[i] >= v.size() || tri[i + 1] >= v.size() || tri[i + 2] >= v.size()) continue;
    const glm::vec3& a = v[tri[i]];
    const glm::vec3 e1 = v[tri[i + 1]] - a, e2 = v[tri[i + 2]] - a;
    const glm::vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::fabs(det) < 1e-12f) continue;
    const float inv = 1.0f / det;
    const glm::vec3 s = o - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) continue;
    const glm::vec3 q = glm::cross(s, e1);
    const float w = glm::dot(d, q) * inv;
    if (w < 0.0f || u + w > 1.0f) continue;
    const float t = glm::dot(e2, q) * inv;
    if (t >= 0.0f && t < best) {
      best = t;
      bestNormal = glm::normalize(glm::cross(e1, e2));
      if (glm::dot(bestNormal, d) > 0.0f) bestNormal = -bestNormal;
    }
  }
  if (best == engine::kNoDistanceLimit) return std::nullopt;
  return PlainHit{best, bestNormal};
}

class MeshColliderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    object = scene().CreateObject("ball");
    collider = object->AddComponent<engine::MeshCollider>();
    collider->sharedMesh = mesh = LumpyBall(40, 64);
  }
  // Rays from outside at random points of the ball, through its vertices exactly, from
  // inside, and past it; each compared with the yardstick.
  void ExpectSameAsEveryTriangle(std::uint32_t seed, int rays) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < rays; ++i) {
      glm::vec3 origin = glm::vec3(unit(rng), unit(rng), unit(rng)) * (i % 5 == 0 ? 0.3f : 4.0f);
      glm::vec3 target = i % 3 == 0 ? mesh->vertices()[static_cast<std::size_t>((unit(rng) + 1.0f) * 0.5f *
                                                                              (mesh->vertices().size() - 1))]
                                    : glm::vec3(unit(rng), unit(rng), unit(rng)) * 1.5f;
      if (glm::length(target - origin) < 1e-3f) continue;
      const glm::vec3 d = glm::normalize(target - origin);
      const auto expected = EveryTriangle(*mesh, origin, d);
      const auto got = collider->Intersect({origin, d}, engine::kNoDistanceLimit);
      ASSERT_EQ(got.has_value(), expected.has_value()) << "ray " << i;
      if (!got) continue;
      ++hits;
      EXPECT_EQ(got->distance, glm::length((origin + d * expected->t) - origin)) << "ray " << i;
      // The same triangle's normal; the collider's trip through the object's matrix may move
      // its last bits.
      EXPECT_LT(glm::distance(got->normal, expected->normal), 1e-6f) << "ray " << i;
    }
    EXPECT_GT(hits, rays / 3);
  }

  engine::GameObject* object = nullptr;
  engine::MeshCollider* collider = nullptr;
  std::shared_ptr<engine::Mesh> mesh;
};

TEST_F(MeshColliderTest, GivesTheHitOfTestingEveryTriangleInOrder) { ExpectSameAsEveryTriangle(1, 3000); }

TEST_F(MeshColliderTest, FollowsVerticesThatMoveAndTrianglesThatChange) {
  const Camera::Ray down{{0.25f, 5.0f, 0.1f}, {0.0f, -1.0f, 0.0f}};
  const float before = collider->Intersect(down, engine::kNoDistanceLimit)->distance;
  // Pull the top pole's ring up, as a deforming body does in place.
  auto& v = mesh->MutableVertices();
  for (std::size_t i = 0; i < 6 * 64; ++i) v[i] *= 1.0f + 0.5f * glm::max(0.0f, v[i].y);
  mesh->MarkChanged();
  const float after = collider->Intersect(down, engine::kNoDistanceLimit)->distance;
  EXPECT_LT(after, before - 0.3f);
  ExpectSameAsEveryTriangle(2, 1500);

  // New triangles: only the lower half is left, so the ray from above meets the inside of
  // the bottom.
  std::vector<std::uint32_t> lower(mesh->triangles().begin() + mesh->triangles().size() / 2, mesh->triangles().end());
  mesh->SetTriangles(lower);
  EXPECT_GT(collider->Intersect(down, engine::kNoDistanceLimit)->distance, 5.0f);
  ExpectSameAsEveryTriangle(3, 1500);

  // Another mesh in its place.
  collider->sharedMesh = mesh = LumpyBall(8, 12);
  ExpectSameAsEveryTriangle(4, 1500);
}

}  // namespace
