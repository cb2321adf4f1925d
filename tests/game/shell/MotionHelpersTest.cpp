// The splash tween helpers, the sprite toggler and the scroll.
#include <cmath>
#include <functional>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/motion/Bend.h"
#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Ui.h"
#include "game/shell/MoveHelperSplash.h"
#include "game/shell/RotateHelperSplash.h"
#include "game/shell/ScaleHelperSplash.h"
#include "game/shell/Scroll.h"
#include "game/shell/Toggle_Sprite.h"

class MotionHelpersTest : public EngineTest {
 protected:
  engine::GameObject* Object(const char* name = "Thing") { return scene().CreateObject(name); }
  // glm returns the angles in radians, hence the conversion. The z angle comes back between -180
  // and 180 degrees, so the turns of up to 90 used here read back unchanged.
  static float ZDegrees(const engine::GameObject& o) {
    return glm::degrees(glm::eulerAngles(o.transform().rotation())).z;
  }
};

TEST_F(MotionHelpersTest, RotateFromJumpsToTheAnglesAndTurnsBackInItsTime) {
  engine::GameObject* logo = Object("Logo");
  auto* rotate = logo->AddComponent<RotateHelperSplash>();
  rotate->toTransform = RotateHelperSplash::ToTransform::RotateFrom;
  // For a from-tween this is where the turn begins. It ends at the rotation the object had before,
  // here 0.
  rotate->EndingRotation = {0.0f, 0.0f, 90.0f};
  rotate->time = 1.0f;
  Frames(1);  // Start: the tween begins at 90 degrees
  EXPECT_NEAR(ZDegrees(*logo), 90.0f, 1e-3f);
  Frames(25);
  // 25 frames of 0.02 s are half of the 1 s tween, so half of the 90 degrees is left.
  EXPECT_NEAR(ZDegrees(*logo), 45.0f, 1e-3f);
  Frames(25);
  EXPECT_NEAR(ZDegrees(*logo), 0.0f, 1e-3f);
}

// Enumerator 0 of each helper's own ToTransform starts the to-tween, enumerator 1 the from-tween.
TEST_F(MotionHelpersTest, EachHelperTweensToOrFromItsValuesByItsToTransform) {
  engine::GameObject* turned = Object("Turned");
  auto* rotate = turned->AddComponent<RotateHelperSplash>();
  // toTransform is left at its default, which the test expects to be the to-tween.
  rotate->EndingRotation = {0.0f, 0.0f, 90.0f};
  engine::GameObject* shrunk = Object("Shrunk");
  auto* scale = shrunk->AddComponent<ScaleHelperSplash>();
  scale->toTransform = ScaleHelperSplash::ToTransform::ScaleFrom;
  scale->EndPoint = {3.0f, 5.0f, 0.0f};
  engine::GameObject* arrived = Object("Arrived");
  auto* move = arrived->AddComponent<MoveHelperSplash>();
  move->toTransform = MoveHelperSplash::ToTransform::MoveFrom;
  move->EndPoint = {4.0f, -2.0f, 0.0f};
  Frames(1);  // Start: the from-tweens begin at their values, the to-tween at the scene state
  EXPECT_NEAR(ZDegrees(*turned), 0.0f, 1e-3f);
  // z stays at the object's own 1 although EndPoint holds 0 there.
  EXPECT_EQ(shrunk->transform().localScale, glm::vec3(3.0f, 5.0f, 1.0f));
  EXPECT_EQ(arrived->transform().position(), glm::vec3(4.0f, -2.0f, 0.0f));
  // 60 frames are 1.2 s, enough for the helpers' default time to run out. Scale and position are
  // then compared exactly, because a finished tween must land on its target and not just near it.
  Frames(60);
  EXPECT_NEAR(ZDegrees(*turned), 90.0f, 1e-3f);
  EXPECT_EQ(shrunk->transform().localScale, glm::vec3(1.0f));
  EXPECT_EQ(arrived->transform().position(), glm::vec3(0.0f));
}

// The title breathes and a button slides in late through the delay and the loop kind the
// helpers pass on: each waits its delay once, then runs to its values and back, ping-pong.
TEST_F(MotionHelpersTest, EachHelperWaitsItsDelayAndRepeatsByItsLoopKind) {
  struct Helper {
    const char* name;
    std::function<void(engine::GameObject&)> add;
    std::function<float(const engine::GameObject&)> progress;  // 0 at the scene state, 1 at the values
  };
  auto set = [](auto& helper) {
    helper.time = 0.5f;
    helper.delay = 0.5f;
    helper.loopType = engine::LoopType::PingPong;
  };
  const Helper helpers[] = {
      {"rotate",
       [&](engine::GameObject& o) {
         auto* h = o.AddComponent<RotateHelperSplash>();
         h->EndingRotation = {0.0f, 0.0f, 90.0f};
         set(*h);
       },
       [](const engine::GameObject& o) { return ZDegrees(o) / 90.0f; }},
      {"scale",
       [&](engine::GameObject& o) {
         auto* h = o.AddComponent<ScaleHelperSplash>();
         h->EndPoint = {2.0f, 2.0f, 0.0f};
         set(*h);
       },
       [](const engine::GameObject& o) { return o.transform().localScale.x - 1.0f; }},
      {"move",
       [&](engine::GameObject& o) {
         auto* h = o.AddComponent<MoveHelperSplash>();
         h->EndPoint = {4.0f, 0.0f, 0.0f};
         set(*h);
       },
       [](const engine::GameObject& o) { return o.transform().position().x / 4.0f; }},
  };
  for (const Helper& helper : helpers) {
    SCOPED_TRACE(helper.name);
    engine::Runtime::Get().ResetForTests();
    engine::Runtime::Get().SetFixedStep(0.02f);
    engine::GameObject* thing = Object();
    helper.add(*thing);
    Frames(1);  // Start
    // Frames after the start, and where the tween is then (a 0.5 s delay, then 0.5 s each way).
    const std::pair<int, float> samples[] = {{20, 0.0f}, {37, 0.48f}, {62, 0.52f}, {87, 0.48f}};
    int done = 0;
    for (const auto& [frames, expected] : samples) {
      Frames(frames - done);
      done = frames;
      EXPECT_NEAR(helper.progress(*thing), expected, 0.05f) << frames * 0.02f << " s after the start";
    }
  }
}

TEST_F(MotionHelpersTest, ScaleAndMoveNeverTouchZ) {
  engine::GameObject* grown = Object("Grown");
  grown->transform().localScale = {1.0f, 1.0f, 0.3f};
  auto* scale = grown->AddComponent<ScaleHelperSplash>();
  // The 9 in z differs from the object's own z, so a helper that wrote z would be noticed. The
  // same holds for the move below.
  scale->EndPoint = {2.0f, 3.0f, 9.0f};
  scale->time = 0.2f;
  engine::GameObject* moved = Object("Moved");
  moved->transform().localPosition = {0.0f, 0.0f, -4.0f};
  auto* move = moved->AddComponent<MoveHelperSplash>();
  move->EndPoint = {1.0f, 2.0f, 9.0f};
  move->time = 0.2f;
  // This ease runs past its target before it settles, so the exact check also shows that the
  // overshoot is gone at the end.
  move->EaseType = engine::EaseType::EaseOutBack;
  Frames(20);
  EXPECT_EQ(grown->transform().localScale, glm::vec3(2.0f, 3.0f, 0.3f));
  EXPECT_EQ(moved->transform().position(), glm::vec3(1.0f, 2.0f, -4.0f));
}

TEST_F(MotionHelpersTest, PlayOnceStaysAndTheOnceFlagClearsOnTheFirstFrame) {
  // Static, so shared by all move helpers. It is set here to show that a frame with a helper in
  // the scene clears it.
  MoveHelperSplash::playTweenForOnce = true;
  engine::GameObject* still = Object("Still");
  auto* move = still->AddComponent<MoveHelperSplash>();
  move->EndPoint = {5.0f, 5.0f, 0.0f};
  // Keeps the start from playing the tween. The 60 frames below would be long enough for it to
  // finish, so an object still at the origin means it did not begin.
  move->playOnce = true;
  Frames(1);
  EXPECT_FALSE(MoveHelperSplash::playTweenForOnce);
  Frames(60);
  EXPECT_EQ(still->transform().position(), glm::vec3(0.0f));
  // Bound to a control, it still plays.
  still->SendMessage("PlayTween");
  Frames(60);
  EXPECT_EQ(still->transform().position(), glm::vec3(5.0f, 5.0f, 0.0f));
}

TEST_F(MotionHelpersTest, PlayTweenForOnceGoesToTheValuesAndBack) {
  engine::GameObject* nudged = Object("Nudged");
  nudged->transform().localPosition = {1.0f, 1.0f, -3.0f};
  auto* move = nudged->AddComponent<MoveHelperSplash>();
  move->playOnce = true;
  move->EndPoint = {4.0f, 2.0f, 0.0f};
  move->time = 0.5f;
  // Lets the helper start first. With playOnce set, that leaves the object where it is.
  Frames(1);
  nudged->SendMessage("PlayTweenForOnce");
  Frames(25);  // there, or at most a frame into the way back
  // The way out takes 25 frames, for 3 units in x and 1 in y. A single frame of the way back is
  // thus 3/25 = 0.12 in x and 1/25 = 0.04 in y, which the tolerances of 0.15 and 0.05 just admit.
  EXPECT_NEAR(nudged->transform().position().x, 4.0f, 0.15f);
  EXPECT_NEAR(nudged->transform().position().y, 2.0f, 0.05f);
  // 55 frames in all, past the 50 that both ways take. The 50 after that show that the trip does
  // not repeat.
  Frames(30);
  EXPECT_EQ(nudged->transform().position(), glm::vec3(1.0f, 1.0f, -3.0f));
  Frames(50);
  EXPECT_EQ(nudged->transform().position(), glm::vec3(1.0f, 1.0f, -3.0f));
}

TEST_F(MotionHelpersTest, ToggleBlinksAtItsIntervalWithTheSoundOnTheReturn) {
  auto a = std::make_shared<engine::Sprite>();
  auto b = std::make_shared<engine::Sprite>();
  engine::GameObject* star = Object("Star");
  star->SetActive(false);  // set up first, as a scene is built: the toggler starts on activation
  auto* renderer = star->AddComponent<engine::SpriteRenderer>();
  auto* image = star->AddComponent<engine::Image>();  // beside a sprite renderer: left alone
  renderer->sprite = a;
  image->sprite = a;
  auto* sound = star->AddComponent<engine::AudioSource>();
  sound->clip = std::make_shared<engine::AudioClip>();
  sound->clip->samples.assign(44100, 0);  // a second long: still playing when looked at
  auto* toggle = star->AddComponent<Toggle_Sprite>();
  toggle->spritesToToggle = {a, b};
  toggle->onOffRandomly = true;
  // Equal bounds leave the random choice a single value, so the interval is known to be 2 s.
  toggle->minRange = toggle->maxRange = 2.0f;
  star->SetActive(true);
  Frames(1);
  EXPECT_EQ(toggle->onOffAfterTime, 2.0f);
  // 105 frames since activation, or 2.1 s: one toggle has happened. The change to the second
  // sprite must be silent.
  Frames(104);  // just past 2 s
  EXPECT_EQ(renderer->sprite, b);
  EXPECT_FALSE(sound->isPlaying());
  // 205 frames, or 4.1 s: the second toggle brings back the first sprite, and this is the one that
  // plays the sound.
  Frames(100);  // just past 4 s
  EXPECT_EQ(renderer->sprite, a);
  EXPECT_TRUE(sound->isPlaying());
  // With both components on the object, the sprite renderer is the one that is toggled.
  EXPECT_EQ(image->sprite, a);
}

// Hidden, the toggler stops; shown again, it starts over from its first wait.
TEST_F(MotionHelpersTest, ToggleShownAgainStartsOverFromItsFirstWait) {
  auto a = std::make_shared<engine::Sprite>();
  auto b = std::make_shared<engine::Sprite>();
  engine::GameObject* icon = Object("Icon");
  icon->SetActive(false);
  auto* image = icon->AddComponent<engine::Image>();
  image->sprite = a;
  auto* toggle = icon->AddComponent<Toggle_Sprite>();
  toggle->spritesToToggle = {a, b};
  toggle->onOffAfterTime = 0.5f;
  icon->SetActive(true);
  Frames(26);  // 0.52 s
  EXPECT_EQ(image->sprite, b);
  Frames(30);  // 1.12 s: back to the first
  EXPECT_EQ(image->sprite, a);
  icon->SetActive(false);
  Frames(10);  // 1.32 s: hidden across the 1.5 s change of the first run
  icon->SetActive(true);
  // Shown again at 1.32 s: the first change comes 0.5 s later, the next 0.5 s after that.
  const std::pair<int, std::shared_ptr<engine::Sprite>> expected[] = {{20, a}, {27, b}, {52, a}};
  int done = 0;
  for (const auto& [frames, sprite] : expected) {
    Frames(frames - done);
    done = frames;
    EXPECT_EQ(image->sprite, sprite) << frames * 0.02f << " s after it was shown again";
  }
}

TEST_F(MotionHelpersTest, ToggleOnAnImageAndTooFewSpritesIsReported) {
  auto a = std::make_shared<engine::Sprite>();
  auto b = std::make_shared<engine::Sprite>();
  engine::GameObject* icon = Object("Icon");
  icon->SetActive(false);
  auto* image = icon->AddComponent<engine::Image>();
  auto* toggle = icon->AddComponent<Toggle_Sprite>();
  toggle->spritesToToggle = {a, b};
  toggle->onOffAfterTime = 0.5f;
  icon->SetActive(true);
  // 26 frames are 0.52 s, just past the interval. With no sprite renderer on the object, the
  // toggler works on the image.
  Frames(26);
  EXPECT_EQ(image->sprite, b);

  engine::GameObject* bare = Object("Bare");
  bare->SetActive(false);
  bare->AddComponent<Toggle_Sprite>()->spritesToToggle = {a};
  bare->SetActive(true);
  // The error count must still be 1 after 100 frames: one sprite is too few to toggle, and that is
  // reported once and not in every frame.
  Frames(100);
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 1);
}

TEST_F(MotionHelpersTest, ScrollPlacesTheBendsAroundPosAndTheObjectAfterIt) {
  engine::GameObject* banner = Object("Banner");
  // The order of adding decides the roles: the first bend is placed ahead of pos, the second
  // behind it.
  auto* ahead = banner->AddComponent<engine::Bend>();
  auto* behind = banner->AddComponent<engine::Bend>();
  ahead->gizmoPosition = {0.0f, 0.7f, 0.2f};
  auto* scroll = banner->AddComponent<Scroll>();
  scroll->pos = 1.0f;
  scroll->gap = 0.5f;
  scroll->wpos = {3.0f, 8.0f, 8.0f};
  banner->transform().localPosition = {0.0f, 2.0f, -1.0f};
  Frames(1);
  // pos + gap = 1.0 + 0.5 = 1.5 for the first bend and pos - gap = 0.5 for the second. Only x is
  // written, so the first keeps its 0.7 and 0.2.
  EXPECT_EQ(ahead->gizmoPosition, glm::vec3(1.5f, 0.7f, 0.2f));
  EXPECT_EQ(behind->gizmoPosition.x, 0.5f);
  // x is pos + wpos.x = 1 + 3 = 4. The 8s in wpos are not used: y and z stay at the banner's own 2
  // and -1.
  EXPECT_EQ(banner->transform().position(), glm::vec3(4.0f, 2.0f, -1.0f));

  engine::GameObject* single = Object("Single");
  single->AddComponent<engine::Bend>();
  single->AddComponent<Scroll>();
  // With a single bend there is no pair to place. Five frames must still give one error in total.
  Frames(5);
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 1);
}
