// Ray tests, the camera's screen rays and the pointer hooks on colliders.
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Physics.h"
#include "engine/render/Renderers.h"

#include "EngineFixture.h"
#include "support/QueueInput.h"

namespace {

using engine::Camera;

// Checks ray hits, the camera's conversions between screen and world, and pointer calls on
// colliders. The helpers build cameras and spheres in the fixture's scene, placed at round
// coordinates so that each expected distance can be worked out by hand. The ray tests query
// Physics and Physics2D directly, whereas the pointer test queues input events and runs frames so
// that the engine makes the calls itself.
class PhysicsTest : public EngineTest {
 protected:
  // A camera at z = -10 looking along +z at the origin.
  Camera* MakeCamera() {
    // The position is left as created; the tests that use the camera move it to z = -10
    // themselves.
    engine::GameObject* o = scene().CreateObject("camera");
    return o->AddComponent<Camera>();
  }
  engine::GameObject* Sphere(const char* name, glm::vec3 at, float radius, int layer = 0) {
    engine::GameObject* o = scene().CreateObject(name);
    o->transform().localPosition = at;
    o->layer = layer;
    o->AddComponent<engine::SphereCollider>()->radius = radius;
    return o;
  }
};

TEST_F(PhysicsTest, NearestHitAndAllHitsAlongARay) {
  // With radius 1 this sphere spans z = 4 to 6 and the far one 19 to 21. The ray therefore enters
  // at distance 4, where the surface faces back along -z. A limit of 10 leaves out the far sphere,
  // and a limit of 3 falls short of both.
  Sphere("near", {0, 0, 5}, 1.0f);
  Sphere("far", {0, 0, 20}, 1.0f);
  Camera::Ray ray{{0, 0, 0}, {0, 0, 1}};
  auto hit = engine::Physics::Raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject()->name, "near");
  EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
  EXPECT_EQ(engine::Physics::RaycastAll(ray).size(), 2u);
  EXPECT_EQ(engine::Physics::RaycastAll(ray, 10.0f).size(), 1u);
  EXPECT_FALSE(engine::Physics::Raycast(ray, 3.0f));
}

TEST_F(PhysicsTest, LayerMasksAndIgnoreRaycastLayer) {
  Sphere("ignored", {0, 0, 5}, 1.0f, engine::kIgnoreRaycastLayer);
  Sphere("layer8", {0, 0, 10}, 1.0f, 8);
  Camera::Ray ray{{0, 0, 0}, {0, 0, 1}};
  EXPECT_EQ(engine::Physics::Raycast(ray)->gameObject()->name, "layer8");
  // The mask holds one bit per layer, so 1u << 3 admits layer 3 alone, and neither sphere is on
  // it.
  EXPECT_FALSE(engine::Physics::Raycast(ray, engine::kNoDistanceLimit, 1u << 3));
  // The special layer is only left out of the default mask; naming its bit makes the sphere
  // hittable again.
  EXPECT_EQ(engine::Physics::Raycast(ray, engine::kNoDistanceLimit, 1u << engine::kIgnoreRaycastLayer)->gameObject()->name,
            "ignored");
}

TEST_F(PhysicsTest, BoxMeshAnd2DCollidersAreHitInWorldSpace) {
  engine::GameObject* box = scene().CreateObject("box");
  box->transform().localPosition = {0, 0, 5};
  // Scale 2 stretches the default box to reach 1 either side of its centre, putting the front face
  // at 5 - 1 = 4.
  box->transform().localScale = {2, 2, 2};
  box->AddComponent<engine::BoxCollider>();
  Camera::Ray ray{{0, 0, 0}, {0, 0, 1}};
  EXPECT_NEAR(engine::Physics::Raycast(ray)->distance, 4.0f, 1e-4f);
  // Switched off because its front face at 4 would otherwise be hit before the mesh at 7.
  box->SetActive(false);

  auto quad = std::make_shared<engine::Mesh>();
  quad->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  // The two triangles share the diagonal from (-1, -1) to (1, 1), and the ray at x = y = 0 runs
  // exactly through it, so a hit on a shared edge must count.
  quad->SetTriangles({0, 1, 2, 0, 2, 3});
  engine::GameObject* mesh = scene().CreateObject("mesh");
  mesh->transform().localPosition = {0, 0, 7};
  mesh->AddComponent<engine::MeshCollider>()->sharedMesh = quad;
  auto hit = engine::Physics::Raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, 7.0f, 1e-4f);
  EXPECT_FALSE(engine::Physics::Raycast({{3, 0, 0}, {0, 0, 1}}));
  mesh->SetActive(false);

  engine::GameObject* flat = scene().CreateObject("sprite");
  flat->transform().localPosition = {1, 1, 2};
  // Centred on (1, 1) with size 1, the box covers 0.5 to 1.5 on both axes: (1.2, 0.8) is inside
  // and (2, 2) is outside.
  flat->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
  EXPECT_EQ(engine::Physics2D::OverlapPoint({1.2f, 0.8f})->gameObject().name, "sprite");
  EXPECT_EQ(engine::Physics2D::OverlapPoint({2.0f, 2.0f}), nullptr);
  Camera::Ray throughSprite{{1, 1, 0}, {0, 0, 1}};
  EXPECT_NEAR(engine::Physics2D::GetRayIntersection(throughSprite)->distance, 2.0f, 1e-4f);
  // 3D ray tests never see 2D colliders.
  EXPECT_FALSE(engine::Physics::Raycast(throughSprite));
  EXPECT_TRUE(engine::Physics::RaycastAll(throughSprite).empty());
}

TEST_F(PhysicsTest, CameraRaysGoThroughTheScreenPoint) {
  Camera* camera = MakeCamera();
  camera->transform().localPosition = {0, 0, -10};
  Sphere("blob", {0, 0, 0}, 1.0f);
  // Sets the middle of the screen to (270, 480), the point whose ray must run straight along +z.
  engine::Screen::SetSize(540, 960);
  auto center = camera->ScreenPointToRay({270, 480});
  EXPECT_NEAR(center.direction.z, 1.0f, 1e-5f);
  EXPECT_EQ(engine::Physics::Raycast(center)->gameObject()->name, "blob");
  EXPECT_FALSE(engine::Physics::Raycast(camera->ScreenPointToRay({10, 10})));
  glm::vec3 world{1.5f, -2.0f, 3.0f};
  glm::vec3 screen = camera->WorldToScreenPoint(world);
  // The screen point's z is the depth in front of the camera: 3 - (-10) = 13. ScreenToWorldPoint
  // needs it to find the way back to the same world point.
  EXPECT_NEAR(screen.z, 13.0f, 1e-4f);
  glm::vec3 back = camera->ScreenToWorldPoint(screen);
  EXPECT_NEAR(back.x, world.x, 1e-3f);
  EXPECT_NEAR(back.y, world.y, 1e-3f);
  EXPECT_NEAR(back.z, world.z, 1e-3f);
  // Up on the screen is up in the world, right is right.
  EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, 480.0f);
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 270.0f);
}

class PointerLog : public engine::Component {
 public:
  // Kept in order of arrival, so a test can check the sequence as well as the number of calls.
  std::vector<std::string> calls;
  void OnPointerDown() override { calls.push_back("down"); }
  void OnPointerDrag() override { calls.push_back("drag"); }
  void OnPointerUp() override { calls.push_back("up"); }
};

TEST_F(PhysicsTest, PointerHooksFollowAPressOnTheCollider) {
  MakeCamera()->transform().localPosition = {0, 0, -10};
  auto* blob = Sphere("blob", {0, 0, 0}, 1.0f)->AddComponent<PointerLog>();
  auto queue = [](engine::InputEvent::Type t, glm::vec2 p) {
    // Only queues the event; the hooks run during the Frames() call that follows.
    support::QueuePointer(t, p);
  };
  queue(engine::InputEvent::Type::PointerDown, {270, 480});
  Frames(3);  // held still: dragged every frame after the press
  queue(engine::InputEvent::Type::PointerMove, {5, 5});  // off the body, still held
  Frames(1);
  queue(engine::InputEvent::Type::PointerUp, {5, 5});
  Frames(1);
  // The press frame gives "down" alone, the next two frames and the one off the body give a drag
  // each, and the release frame gives "up" without a drag. The collider that took the press keeps
  // the pointer until release, wherever it moves.
  EXPECT_EQ(blob->calls, (std::vector<std::string>{"down", "drag", "drag", "drag", "up"}));
  queue(engine::InputEvent::Type::PointerDown, {5, 5});  // a press beside it
  Frames(2);
  EXPECT_EQ(blob->calls.size(), 5u);
  // Ends the press that missed, so the next PointerDown starts a new one.
  queue(engine::InputEvent::Type::PointerUp, {5, 5});
  Frames(1);

  // A sprite's 2D collider in front of the body takes the press.
  engine::GameObject* sprite = scene().CreateObject("sprite");
  // From the camera at z = -10 the sprite is 7 away and the sphere's front, at z = -1, is 9 away.
  sprite->transform().localPosition = {0, 0, -3};
  sprite->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
  auto* flat = sprite->AddComponent<PointerLog>();
  queue(engine::InputEvent::Type::PointerDown, {270, 480});
  Frames(1);
  EXPECT_EQ(flat->calls, (std::vector<std::string>{"down"}));
  // Still five calls: the nearer 2D collider takes the press alone, and the sphere behind it hears
  // nothing.
  EXPECT_EQ(blob->calls.size(), 5u);
}

}  // namespace
