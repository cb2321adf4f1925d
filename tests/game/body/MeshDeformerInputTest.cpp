// Pointer and touch input turned into pushes, and the shared pointer flags, on a camera
// looking down the z axis at slimes on the axis.
#include "game/body/MeshDeformerInput.h"

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Physics.h"
#include "engine/render/Renderers.h"
#include "game/body/MeshDeformer.h"
#include "game/body/MouseDrag.h"
#include "game/body/VertexAllignment.h"
#include "game/creation/MakeSlimes.h"
#include "tests/game/body/MeshDeformerTestAccess.h"
#include "support/QueueInput.h"

namespace {

using engine::InputEvent;

// Queues pointer and finger events, runs whole engine frames and counts the pushes the input
// component leaves waiting in each slime. Slimes from the helper have their deformer switched off
// after set-up, so pushes pile up in the pending count; Frame clears that count, steps once and
// reads it. Slimes have to be made before events are queued, because making one runs a frame that
// would consume them. The two pointer flags are static and outlive a scene, so they are cleared
// before and after each test.
class MeshDeformerInputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MeshDeformer::mouseDown = false;
    MakeSlimes::mouseMoving = false;
    auto* cameraObject = scene().CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    // From here a unit sphere centred at z on the axis has its near surface z + 9 units away,
    // which the range test relies on.
    cameraObject->transform().localPosition = {0, 0, -10};
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->farClip = 1000.0f;
    auto* inputObject = scene().CreateObject("input");
    input = inputObject->AddComponent<MeshDeformerInput>();
  }
  void TearDown() override {
    MeshDeformer::mouseDown = false;
    MakeSlimes::mouseMoving = false;
    EngineTest::TearDown();
  }

  // A slime at z on the camera's axis; its deformer is switched off after its set-up so the
  // pushes of each frame stay countable.
  MeshDeformer* Slime(float z, int layer = 0) {
    auto* object = scene().CreateObject("slime");
    object->layer = layer;
    object->transform().localPosition = {0, 0, z};
    auto mesh = std::make_shared<engine::Mesh>();
    // One vertex is enough for the deformer to set itself up; the rays meet the sphere collider
    // added below, not this mesh.
    mesh->SetVertices(std::vector<glm::vec3>{{0, 0, 0}});
    object->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    object->AddComponent<engine::SphereCollider>()->radius = 1.0f;
    auto* deformer = object->AddComponent<MeshDeformer>();
    // Set-up needs a frame with the deformer still enabled, and pushes that arrive before set-up
    // are ignored, so the order of these two lines matters.
    Frames(1);
    deformer->SetEnabled(false);
    return deformer;
  }
  // The screen pixel whose camera ray passes through the world point; the conversion to vec2 drops
  // the depth.
  glm::vec2 Pixel(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
  void Pointer(InputEvent::Type type, glm::vec2 at) {
    support::QueuePointer(type, at);
  }
  void Finger(InputEvent::Type type, int id, glm::vec2 at) {
    support::QueueFinger(type, id, at);
  }
  // Runs a frame and returns the pushes each slime received in it.
  std::vector<std::size_t> Frame(std::initializer_list<MeshDeformer*> slimes) {
    // A switched-off deformer does not use up its pushes, so without this the result would include
    // those of earlier frames.
    for (auto* s : slimes) MeshDeformerTestAccess::ClearPending(*s);
    Frames(1);
    std::vector<std::size_t> pushes;
    for (auto* s : slimes) pushes.push_back(MeshDeformerTestAccess::Pending(*s));
    return pushes;
  }

  engine::Camera* camera = nullptr;
  MeshDeformerInput* input = nullptr;
  // A pixel near the screen's corner, whose ray passes beside the slimes on the axis.
  const glm::vec2 background{5, 5};
};

using Pushes = std::vector<std::size_t>;

TEST_F(MeshDeformerInputTest, StartsInPointerModeWithItsConstructionValues) {
  MeshDeformerInput fresh;
  EXPECT_EQ(fresh.force, 10.0f);
  EXPECT_EQ(fresh.forceOffset, 0.1f);
  EXPECT_FALSE(fresh.touchMode());
  fresh.OnButtonClick();
  EXPECT_TRUE(fresh.touchMode());
  fresh.OnButtonClick();
  EXPECT_FALSE(fresh.touchMode());
  EXPECT_TRUE(fresh.Operations().Has("OnButtonClick"));
}

TEST_F(MeshDeformerInputTest, FlagsFollowPressHoldAndReleaseOnTheBackground) {
  auto* slime = Slime(0);
  // Set by hand so that the release has something to clear: holding must leave it true, and
  // letting go must turn it false.
  MakeSlimes::mouseMoving = true;
  Pointer(InputEvent::Type::PointerDown, background);
  EXPECT_EQ(Frame({slime}), Pushes{0});
  EXPECT_TRUE(MeshDeformer::mouseDown);
  // No event is queued for this frame, so the flag has to follow the held state and not just the
  // press event.
  EXPECT_EQ(Frame({slime}), Pushes{0});
  EXPECT_TRUE(MeshDeformer::mouseDown);
  EXPECT_TRUE(MakeSlimes::mouseMoving);
  Pointer(InputEvent::Type::PointerUp, background);
  Frame({slime});
  EXPECT_FALSE(MeshDeformer::mouseDown);
  EXPECT_FALSE(MakeSlimes::mouseMoving);
}

TEST_F(MeshDeformerInputTest, AHeldPointerPushesTwiceAFrameFromThePressOn) {
  auto* slime = Slime(0);
  Pointer(InputEvent::Type::PointerDown, Pixel({0, 0, 0}));
  EXPECT_EQ(Frame({slime}), Pushes{2});  // the press frame already pushes
  EXPECT_EQ(Frame({slime}), Pushes{2});  // held still: it keeps pushing
  Pointer(InputEvent::Type::PointerUp, Pixel({0, 0, 0}));
  EXPECT_EQ(Frame({slime}), Pushes{0});
}

TEST_F(MeshDeformerInputTest, TheNearestHitGetsTheSingleRayPushAndEveryHitTheDragPush) {
  auto* nearer = Slime(0);
  auto* farther = Slime(5);
  Pointer(InputEvent::Type::PointerDown, Pixel({0, 0, 0}));
  // The near slime's surface is 9 units away and takes both kinds of push, 1 + 1; the other, at 14
  // units on the same ray, takes the drag push alone.
  EXPECT_EQ(Frame({nearer, farther}), (Pushes{2, 1}));
}

TEST_F(MeshDeformerInputTest, ASlimeBeyondAHundredUnitsIsPushedOnlyByTheNearestHit) {
  auto* beyond = Slime(95);  // its surface is 104 units from the camera
  auto* within = Slime(85);  // 94
  Pointer(InputEvent::Type::PointerDown, Pixel({0, 0, 0}));
  EXPECT_EQ(Frame({within, beyond}), (Pushes{2, 0}));
  // With the nearer slime inactive, the far one becomes the nearest hit and gets that push, while
  // the drag push still ends short of its 104 units: 1 + 0.
  within->gameObject().SetActive(false);
  EXPECT_EQ(Frame({beyond}), Pushes{1});
}

TEST_F(MeshDeformerInputTest, APushDrawsTheSurfaceTowardsAPointJustOutsideIt) {
  // One vertex at the front of a unit sphere; the push point is hit point + normal x offset.
  input->forceOffset = 0.5f;
  // Built by hand because the helper would switch the deformer off, and here it has to apply the
  // pushes and write the mesh.
  auto* object = scene().CreateObject("slime");
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(std::vector<glm::vec3>{{0, 0, -1}});
  object->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
  object->AddComponent<engine::SphereCollider>()->radius = 1.0f;
  auto* slime = object->AddComponent<MeshDeformer>();
  Frames(1);
  // The ray hits z = -1 with the normal towards the camera, so the push point is z = -1.5, half a
  // unit from the vertex. Each push adds 10 / 1.25 x 0.02 = 0.16 of speed. The factor 0.9 below is
  // 1 - 5 x 0.02; both dampings start at 5, so the held pointer makes no difference.
  Pointer(InputEvent::Type::PointerDown, Pixel({0, 0, 0}));
  Frames(1);
  // The input runs first: two pushes of 10 / (1 + 0.5^2) x 0.02 towards the camera, then
  // one spring step from rest: v = -0.32 x 0.9, z = -1 + v x 0.02.
  EXPECT_FLOAT_EQ(slime->mesh()->vertices()[0].z, -1.0f - 0.288f * 0.02f);
}

TEST_F(MeshDeformerInputTest, TouchModePushesOncePerTouchAndLeavesTheFlagsAlone) {
  auto* slime = Slime(0);
  input->OnButtonClick();
  engine::Input::SetMouseAsTouch(false);
  Finger(InputEvent::Type::TouchDown, 1, Pixel({0, 0, 0}));
  // Half a unit off the axis is still on the unit sphere, so fingers 1 and 2 hit the slime and
  // finger 3 misses: two pushes.
  Finger(InputEvent::Type::TouchDown, 2, Pixel({0.5f, 0, 0}));
  Finger(InputEvent::Type::TouchDown, 3, background);
  EXPECT_EQ(Frame({slime}), Pushes{2});
  EXPECT_FALSE(MeshDeformer::mouseDown);
  Finger(InputEvent::Type::TouchUp, 1, Pixel({0, 0, 0}));
  EXPECT_EQ(Frame({slime}), Pushes{2});  // a finger lifted in this frame still pushes once
  // Finger 2 is the one left on the slime; finger 3 is still down but hits nothing.
  EXPECT_EQ(Frame({slime}), Pushes{1});
  // The pointer held in touch mode neither pushes nor sets the flag.
  Pointer(InputEvent::Type::PointerDown, background);
  Frame({slime});
  EXPECT_FALSE(MeshDeformer::mouseDown);
}

TEST_F(MeshDeformerInputTest, WithMultiTouchOffOnlyTheFirstFingerPushes) {
  auto* slime = Slime(0);
  input->OnButtonClick();
  engine::Input::SetMouseAsTouch(false);
  engine::Input::SetMultiTouchEnabled(false);
  Finger(InputEvent::Type::TouchDown, 1, Pixel({0, 0, 0}));
  Finger(InputEvent::Type::TouchDown, 2, Pixel({0.5f, 0, 0}));
  EXPECT_EQ(Frame({slime}), Pushes{1});
  EXPECT_EQ(Frame({slime}), Pushes{1});
  engine::Input::SetMultiTouchEnabled(true);
  // Finger 2 was never lifted, so it counts as soon as multi-touch is back, without a new press.
  EXPECT_EQ(Frame({slime}), Pushes{2});
}

// A sprite button (a 2D box collider) between the camera and the slime takes neither push:
// the 3D ray tests pass over 2D colliders, which have their own point test.
TEST_F(MeshDeformerInputTest, ASpriteColliderInFrontDoesNotEatTheNearestHitPush) {
  auto* slime = Slime(0);
  auto* sprite = scene().CreateObject("sprite button");
  // The 4 x 4 box stands at z = -3, across the ray's way to the sphere's front at z = -1; a ray
  // test that saw it would give the nearest hit to the sprite.
  sprite->transform().localPosition = {0, 0, -3};
  sprite->AddComponent<engine::BoxCollider2D>()->size = {4, 4};
  Pointer(InputEvent::Type::PointerDown, Pixel({0, 0, 0}));
  EXPECT_EQ(Frame({slime}), Pushes{2});
}

TEST_F(MeshDeformerInputTest, TouchModeRaysSkipLayersOutsideTheMask) {
  auto* front = Slime(0, 8);
  auto* behind = Slime(5, 0);
  // Clears bit 8, the front slime's layer, so the ray goes on to the slime behind. The finger
  // stays down while the mask changes, which shows that the mask is read anew in each frame.
  input->touchInputMask = engine::kDefaultRaycastLayers & ~(1u << 8);
  input->OnButtonClick();
  engine::Input::SetMouseAsTouch(false);
  Finger(InputEvent::Type::TouchDown, 1, Pixel({0, 0, 0}));
  EXPECT_EQ(Frame({front, behind}), (Pushes{0, 1}));
  input->touchInputMask = engine::kDefaultRaycastLayers;
  // Touch mode pushes the nearest hit alone, so the slime behind gets nothing once the front one
  // is back in the mask.
  EXPECT_EQ(Frame({front, behind}), (Pushes{1, 0}));
}

TEST_F(MeshDeformerInputTest, OnTheSlimeItselfTheEnginesDragPushesAThirdTime) {
  auto* slime = Slime(0);
  slime->gameObject().AddComponent<MeshDeformerInput>();
  // The fixture's own input would add its pushes as well. With it off, the 3 is the slime's own
  // component: two pushes of a held pointer and one from the drag.
  input->SetEnabled(false);
  Pointer(InputEvent::Type::PointerDown, Pixel({0, 0, 0}));
  Frame({slime});
  EXPECT_EQ(Frame({slime}), Pushes{3});
}

// Adds a MouseDrag and its sound to the slime, with the fixture's MeshDeformerInput off so that it
// cannot clear mouseMoving on release.
class MouseDragTest : public MeshDeformerInputTest {
 protected:
  void SetUp() override {
    MeshDeformerInputTest::SetUp();
    input->SetEnabled(false);
    slime = Slime(0);
    source = slime->gameObject().AddComponent<engine::AudioSource>();
    auto clip = std::make_shared<engine::AudioClip>();
    // Silent, but far longer than the few frames of a test, so the sound ends because it was
    // stopped and not because the clip ran out.
    clip->samples.assign(44100, 0);
    source->clip = clip;
    drag = slime->gameObject().AddComponent<MouseDrag>();
    drag->audio = source;
  }
  MeshDeformer* slime = nullptr;
  engine::AudioSource* source = nullptr;
  MouseDrag* drag = nullptr;
};

TEST_F(MouseDragTest, TheSoundPlaysWhileThePointerMovesAcrossTheSlime) {
  const glm::vec2 at = Pixel({0, 0, 0});
  Pointer(InputEvent::Type::PointerDown, at);
  Frames(1);
  Pointer(InputEvent::Type::PointerMove, at + glm::vec2(3, 0));
  Frames(1);
  EXPECT_TRUE(MakeSlimes::mouseMoving);
  EXPECT_TRUE(source->isPlaying());
  const float played = source->time();
  // Only the second coordinate differs from the last position, so movement along either axis has
  // to count.
  Pointer(InputEvent::Type::PointerMove, at + glm::vec2(3, 4));
  Frames(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GT(source->time(), played);  // not restarted while playing: it played on
  Frames(1);  // held still
  EXPECT_FALSE(MakeSlimes::mouseMoving);
  EXPECT_FALSE(source->isPlaying());
  // The pointer is still down, so moving again brings the sound back without a new press.
  Pointer(InputEvent::Type::PointerMove, at);
  Frames(1);
  EXPECT_TRUE(source->isPlaying());
  Pointer(InputEvent::Type::PointerUp, at);
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MouseDragTest, MovingOverTheSlimeWithoutPressingOnItDoesNothing) {
  // The press lands beside the slime, so the later move crosses it with the pointer held in a drag
  // that did not begin on it.
  Pointer(InputEvent::Type::PointerDown, background);
  Frames(1);
  Pointer(InputEvent::Type::PointerMove, Pixel({0, 0, 0}));
  Frames(2);
  EXPECT_FALSE(MakeSlimes::mouseMoving);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MeshDeformerInputTest, VertexAllignmentPinsItsObject) {
  auto* object = scene().CreateObject("pinned");
  auto* pin = object->AddComponent<VertexAllignment>();
  pin->vertexPosition = {1, 2, 3};
  Frames(1);
  // Moved after a frame has already run, so a pin applied just once at the start would leave the
  // object at (9, 9, 9).
  object->transform().localPosition = {9, 9, 9};
  Frames(1);
  EXPECT_EQ(object->transform().position(), glm::vec3(1, 2, 3));
}

}  // namespace
