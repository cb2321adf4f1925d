// Sprite buttons: a tap on the detector's collider sends its message once, in the frame it
// begins, with one finger, under a perspective or an orthographic camera.

#include "ShellFixture.h"

#include "game/shell/ClickedDetactorAds.h"
#include "game/shell/Utility.h"

namespace {

using engine::InputEvent;

class ClickDetectorTest : public ShellTest {
 protected:
  // A 1 x 1 sprite button at `at`, its message "Hello" to a recorder.
  ClickedDetactorAds* MakeButton(glm::vec3 at, bool withTarget = true, glm::vec2 pivot = glm::vec2(0.5f)) {
    target = scene().CreateObject("Target")->AddComponent<OperationRecorder>();
    engine::GameObject* button = scene().CreateObject("Button");
    button->transform().localPosition = at;
    auto* sprite = button->AddComponent<engine::SpriteRenderer>();
    auto texture = std::make_shared<engine::Texture2D>(100, 100);
    sprite->sprite = engine::Sprite::FromTexture(texture, 100.0f);
    sprite->sprite->pivot = pivot;
    auto* detector = button->AddComponent<ClickedDetactorAds>();
    if (withTarget) detector->TragetObject = &target->gameObject();
    detector->SendMessageToTraget = "Hello";
    return detector;
  }
  OperationRecorder* target = nullptr;
};

TEST_F(ClickDetectorTest, TheAddedColliderIsTheDrawnSprite) {
  MakeCamera(true);
  ClickedDetactorAds* detector = MakeButton({0.0f, 0.0f, 0.0f});
  Frames(1);
  auto* collider = detector->gameObject().GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->size, glm::vec2(1.0f));
  EXPECT_EQ(collider->offset, glm::vec2(0.0f));
}

// The sprite is drawn from its pivot: one pivoted at a corner or an edge lies wholly on one
// side of its object, and so must its tap area (a mirrored offset would put it on the other).
TEST_F(ClickDetectorTest, AnOffCentrePivotMovesTheTapAreaWithTheDrawnSprite) {
  const glm::vec2 pivots[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {0.2f, 0.9f}};
  for (const glm::vec2 pivot : pivots) {
    SCOPED_TRACE(testing::Message() << "pivot " << pivot.x << ", " << pivot.y);
    Fresh();
    engine::Camera* camera = MakeCamera(true);
    MakeButton({0.0f, 0.0f, 0.0f}, true, pivot);
    Frames(1);
    // The 1 x 1 square is drawn around `centre`; `away` points from the object to it.
    const glm::vec2 centre = glm::vec2(0.5f) - pivot;
    const glm::vec2 away{centre.x >= 0.0f ? 1.0f : -1.0f, centre.y >= 0.0f ? 1.0f : -1.0f};
    Tap(OnScreen(*camera, glm::vec3(centre + 0.4f * away, 0.0f)));
    EXPECT_EQ(target->calls.size(), 1u) << "a tap on the drawn sprite's far side";
    Tap(OnScreen(*camera, glm::vec3(centre - 0.6f * away, 0.0f)));
    EXPECT_EQ(target->calls.size(), 1u) << "a tap just beside its near side";
  }
}

// Sprites off the view axis, at several depths: a point at depth 0 of a perspective camera
// would be its eye, and miss them all.
TEST_F(ClickDetectorTest, ATapOnTheSpriteSendsOnceUnderEitherCamera) {
  struct Case {
    bool orthographic;
    glm::vec3 sprite;
  };
  const Case cases[] = {{false, {1.2f, 0.8f, -5.0f}}, {false, {-2.0f, 3.0f, 4.0f}}, {true, {1.5f, -2.0f, 0.0f}},
                        {true, {-3.0f, 1.0f, 20.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.orthographic ? "orthographic" : "perspective") << " sprite at z "
                                    << c.sprite.z);
    Fresh();
    engine::Camera* camera = MakeCamera(c.orthographic);
    MakeButton(c.sprite);
    Frames(1);
    const glm::vec2 onSprite = OnScreen(*camera, c.sprite + glm::vec3(0.3f, -0.3f, 0.0f));
    Press(onSprite);
    Frames(1);
    EXPECT_EQ(target->calls, std::vector<std::string>{"Hello"});
    EXPECT_TRUE(Utility::status);
    Frames(3);  // held: the touch no longer begins
    Release(onSprite);
    Frames(2);
    EXPECT_EQ(target->calls.size(), 1u);
    // Just outside the sprite's edge.
    Tap(OnScreen(*camera, c.sprite + glm::vec3(0.55f, 0.0f, 0.0f)));
    EXPECT_EQ(target->calls.size(), 1u);
    EXPECT_FALSE(Utility::status);
  }
}

TEST_F(ClickDetectorTest, NothingIsSentWithoutATapThatCounts) {
  engine::Camera* camera = MakeCamera(false);
  ClickedDetactorAds* detector = MakeButton({0.0f, 0.0f, 0.0f});
  Frames(1);
  const glm::vec2 centre = OnScreen(*camera, {0.0f, 0.0f, 0.0f});

  // No touch at all: the first touch is not read past the end of the list.
  Frames(1);
  EXPECT_EQ(Utility::getTouched_Phase2D(0), engine::TouchPhase::Canceled);
  EXPECT_EQ(Utility::touchPhase, engine::TouchPhase::Canceled);

  // A second finger down: no tap.
  Finger(InputEvent::Type::TouchDown, 1, centre + glm::vec2(200.0f));
  Frames(1);
  Press(centre);
  Frames(1);
  EXPECT_TRUE(target->calls.empty());
  Release(centre);
  Finger(InputEvent::Type::TouchUp, 1, centre + glm::vec2(200.0f));
  Frames(3);

  // Two fingers touching down in one frame, the first on the sprite: no tap either.
  Finger(InputEvent::Type::TouchDown, 2, centre);
  Finger(InputEvent::Type::TouchDown, 3, centre + glm::vec2(200.0f));
  Frames(1);
  EXPECT_TRUE(target->calls.empty());
  Finger(InputEvent::Type::TouchUp, 2, centre);
  Finger(InputEvent::Type::TouchUp, 3, centre + glm::vec2(200.0f));
  Frames(3);

  // Switched off, it ignores taps until it is switched on again.
  detector->SetEnabled(false);
  Tap(centre);
  EXPECT_TRUE(target->calls.empty());
  detector->SetEnabled(true);
  Tap(centre);
  EXPECT_EQ(target->calls.size(), 1u);

  // A message the target has no operation for runs nothing, and is no error.
  detector->SendMessageToTraget = "NoSuchOperation";
  Tap(centre);
  EXPECT_EQ(target->calls.size(), 1u);
  EXPECT_EQ(CountLevel(engine::LogLevel::Error) + CountLevel(engine::LogLevel::Exception), 0);
}

TEST_F(ClickDetectorTest, ADetectorWithoutATargetSendsNothing) {
  engine::Camera* camera = MakeCamera(true);
  MakeButton({0.0f, 0.0f, 0.0f}, false);
  Frames(1);
  Tap(OnScreen(*camera, {0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Utility::status);
  EXPECT_TRUE(target->calls.empty());
}

TEST_F(ClickDetectorTest, TheFrontSpriteOfTwoOverlappingOnesTakesTheTap) {
  engine::Camera* camera = MakeCamera(false);
  ClickedDetactorAds* back = MakeButton({0.0f, 0.0f, 5.0f});
  OperationRecorder* backTarget = target;
  MakeButton({0.0f, 0.0f, 0.0f});
  back->SendMessageToTraget = "Hello";
  Frames(1);
  Tap(OnScreen(*camera, {0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(target->calls.size(), 1u);
  EXPECT_TRUE(backTarget->calls.empty());
}

}  // namespace
