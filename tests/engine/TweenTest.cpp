// Tweens: ease curves, loop kinds, delays, key lists, time scale, hidden and destroyed objects.
#include <cmath>

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Ui.h"

using engine::EaseType;
using engine::LoopType;
using engine::Tween;
using engine::TweenArgs;

namespace {

// The first test checks the ease function alone against hand-worked points; the others start
// tweens on scene objects and step the engine with the fixture's Frames. A frame is 0.02 s unless
// a test sets another step, and a tween given no time lasts one second, so 25 frames are half of
// it. Results are read from the object, or from a local float that a value tween writes through a
// reference, which must therefore outlive the tween.
struct EaseCase {
  EaseType type;
  float t;
  float expected;
};

// One point inside each curve, worked out by hand from its formula.
const EaseCase kEaseCases[] = {
    {EaseType::Linear, 0.5f, 0.5f},
    {EaseType::EaseInQuad, 0.5f, 0.25f},
    {EaseType::EaseOutQuad, 0.5f, 0.75f},
    {EaseType::EaseInOutQuad, 0.25f, 0.125f},
    {EaseType::EaseInCubic, 0.5f, 0.125f},
    {EaseType::EaseOutCubic, 0.5f, 0.875f},
    {EaseType::EaseInOutCubic, 0.25f, 0.0625f},
    {EaseType::EaseInSine, 0.5f, 0.29289322f},
    {EaseType::EaseOutSine, 0.5f, 0.70710678f},
    {EaseType::EaseInOutSine, 0.25f, 0.14644661f},
    {EaseType::EaseInBack, 0.5f, -0.0876975f},
    {EaseType::EaseOutBack, 0.5f, 1.0876975f},
    {EaseType::EaseInOutBack, 0.25f, -0.0996818f},
    {EaseType::EaseInElastic, 0.5f, -0.015625f},
    {EaseType::EaseOutElastic, 0.5f, 1.015625f},
    {EaseType::EaseInOutElastic, 0.25f, -0.0078125f},
    {EaseType::EaseInBounce, 0.5f, 0.234375f},
    {EaseType::EaseOutBounce, 0.5f, 0.765625f},
    {EaseType::EaseInOutBounce, 0.25f, 0.1171875f},
    // The second half of each in-out curve is its first half turned about the midpoint.
    {EaseType::EaseInOutQuad, 0.75f, 0.875f},
    {EaseType::EaseInOutCubic, 0.75f, 0.9375f},
    {EaseType::EaseInOutSine, 0.75f, 0.85355339f},
    {EaseType::EaseInOutBack, 0.75f, 1.0996818f},
    {EaseType::EaseInOutElastic, 0.75f, 1.0078125f},
    {EaseType::EaseInOutBounce, 0.75f, 0.8828125f},
};

}  // namespace

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
  for (const EaseCase& c : kEaseCases) {
    SCOPED_TRACE(std::string(engine::EaseName(c.type)));
    EXPECT_NEAR(engine::Ease(c.type, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(engine::Ease(c.type, 1.0f), 1.0f, 1e-5f);
    // EaseInOutQuad, for instance, gives 2 * 0.25^2 = 0.125 at a quarter and 1 - 0.125 = 0.875 at
    // three quarters. Back and elastic curves rightly leave the range 0 to 1, so the result must
    // not be clamped, unlike the progress.
    EXPECT_NEAR(engine::Ease(c.type, c.t), c.expected, 1e-5f);
    EXPECT_EQ(engine::EaseFromName(engine::EaseName(c.type)), c.type);
  }
  EXPECT_EQ(engine::Ease(EaseType::EaseInQuad, 2.0f), 1.0f);  // progress is clamped
  // An unknown name gives an empty optional instead of some fallback curve.
  EXPECT_EQ(engine::EaseFromName("easeOutExpo"), std::nullopt);
}

class TweenTest : public EngineTest {
 protected:
  engine::GameObject* Object(const char* name = "Tweened") { return scene().CreateObject(name); }
  // A value tween 0 -> 1 whose latest value lands in `value`.
  engine::TweenId ValueTween(engine::GameObject& owner, float& value, TweenArgs args) {
    // The setter holds a reference to the caller's float: stop the tween, or run no more frames,
    // once that float is gone.
    return Tween::Value(owner, 0.0f, 1.0f, [&value](float v) { value = v; }, args);
  }
};

TEST_F(TweenTest, EachLoopKindOverSeveralPeriods) {
  // Times count from the start of the tween, not from the previous entry, and must not decrease,
  // since the loop below runs the difference.
  struct Case {
    LoopType loop;
    std::vector<std::pair<int, float>> quarterSecondsAndValue;
    bool runningAtTheEnd;
  };
  // At exactly one period Loop is already back at 0, while PingPong and ToAndFro stand at 1. After
  // 15 quarters, 3.75 s, PingPong is in its fourth period and on the way back, so it reads 0.25.
  // ToAndFro goes out and back once and ends after 8 quarters.
  const Case cases[] = {
      {LoopType::None, {{1, 0.25f}, {2, 0.5f}, {4, 1.0f}, {6, 1.0f}, {12, 1.0f}}, false},
      {LoopType::Loop, {{1, 0.25f}, {4, 0.0f}, {5, 0.25f}, {10, 0.5f}, {15, 0.75f}}, true},
      {LoopType::PingPong, {{1, 0.25f}, {4, 1.0f}, {5, 0.75f}, {8, 0.0f}, {9, 0.25f}, {15, 0.25f}}, true},
      {LoopType::ToAndFro, {{2, 0.5f}, {4, 1.0f}, {6, 0.5f}, {7, 0.25f}, {8, 0.0f}, {12, 0.0f}}, false},
  };
  // A quarter is exact in binary, so the frames land on the period boundaries without rounding.
  engine::Runtime::Get().SetFixedStep(0.25f);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.loop));
    engine::GameObject* owner = Object();
    // Lies outside 0 to 1, so a setter that was never called shows up.
    float value = -1.0f;
    TweenArgs args;
    args.loopType = c.loop;
    engine::TweenId id = ValueTween(*owner, value, args);
    int done = 0;
    for (auto [quarters, expected] : c.quarterSecondsAndValue) {
      Frames(quarters - done);
      done = quarters;
      EXPECT_NEAR(value, expected, 1e-6f) << "after " << quarters * 0.25f << " s, time " << engine::Time::time();
    }
    EXPECT_EQ(Tween::IsRunning(id), c.runningAtTheEnd);
    Tween::StopAll(*owner);  // `value` is gone after this case
  }
}

TEST_F(TweenTest, DelayWaitsOnceAndTheEaseShapesEachPeriod) {
  engine::Runtime::Get().SetFixedStep(0.25f);
  float value = -1.0f;
  TweenArgs args;
  // Two frames of waiting at this step.
  args.delay = 0.5f;
  args.easeType = EaseType::EaseInQuad;
  args.loopType = LoopType::Loop;
  ValueTween(*Object(), value, args);
  Frames(1);
  EXPECT_EQ(value, -1.0f);  // still waiting
  Frames(1);
  EXPECT_EQ(value, 0.0f);  // the delay is over: the tween begins
  Frames(2);
  EXPECT_FLOAT_EQ(value, 0.25f);  // half a period in: 0.5^2
  // One whole period later. A second delay would take two of these four frames and leave the value
  // at 0.
  Frames(4);
  EXPECT_FLOAT_EQ(value, 0.25f);  // the next period, no second delay
}

TEST_F(TweenTest, KeyListsAreReadAndBadKeysAreNamed) {
  // The numbers are deliberately a float, a double and an int; each must end up as a float.
  TweenArgs args = engine::TweenArgsFromKeys({{"x", 1.0f}, {"y", 2.0}, {"z", 3}, {"time", 0.5f},
                                              {"easetype", EaseType::EaseOutBack}, {"delay", 0.25f},
                                              {"looptype", LoopType::PingPong}});
  EXPECT_EQ(args.x, 1.0f);
  EXPECT_EQ(args.y, 2.0f);
  EXPECT_EQ(args.z, 3.0f);
  EXPECT_EQ(args.time, 0.5f);
  EXPECT_EQ(args.easeType, EaseType::EaseOutBack);
  EXPECT_EQ(args.delay, 0.25f);
  EXPECT_EQ(args.loopType, LoopType::PingPong);
  TweenArgs named = engine::TweenArgsFromKeys({{"easetype", std::string("easeInBounce")}, {"looptype", std::string("toAndFro")}});
  EXPECT_EQ(named.easeType, EaseType::EaseInBounce);
  EXPECT_EQ(named.loopType, LoopType::ToAndFro);
  // An axis not given stays empty, which is how a move knows to leave it alone.
  EXPECT_FALSE(named.x.has_value());

  // The expected text includes the quotation marks, so a stray letter x elsewhere in the message
  // does not pass for the key "x". A plain number is refused as an ease or loop type, and an ease
  // type as a coordinate.
  const std::pair<engine::TweenKeys, std::string> refused[] = {
      {{{"speed", 1.0f}}, "\"speed\""},
      {{{"time", std::string("abc")}}, "\"time\""},
      {{{"easetype", 3}}, "\"easetype\""},
      {{{"easetype", std::string("wobbly")}}, "\"easetype\""},
      {{{"looptype", 1.0f}}, "\"looptype\""},
      {{{"x", EaseType::Linear}}, "\"x\""},
  };
  for (const auto& [keys, field] : refused) {
    // Caught by hand because the message is examined too; any other exception type escapes and
    // fails the test.
    try {
      engine::TweenArgsFromKeys(keys);
      ADD_FAILURE() << "accepted a list naming " << field;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
  }
}

TEST_F(TweenTest, MoveFromJumpsAtOnceAndComesBackLeavingAxesNotGiven) {
  engine::GameObject* object = Object();
  object->transform().localPosition = {1.0f, 2.0f, 3.0f};
  TweenArgs args;
  args.x = 5.0f;
  args.time = 1.0f;
  Tween::MoveFrom(*object, args);
  // No frame has run yet: the jump happens inside the call, and y and z keep their values.
  EXPECT_EQ(object->transform().position(), glm::vec3(5.0f, 2.0f, 3.0f));
  Frames(25);  // 0.5 s
  // Halfway back from 5 to 1.
  EXPECT_NEAR(object->transform().position().x, 3.0f, 1e-5f);
  Frames(25);
  // Compared exactly, so the last step must land on the original position and not merely near it.
  EXPECT_EQ(object->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(TweenTest, ToTweensStartFromWhereTheObjectIsWhenTheDelayEnds) {
  engine::GameObject* object = Object();
  TweenArgs args;
  args.y = 10.0f;
  // Five frames of delay, then ten of movement.
  args.delay = 0.1f;
  args.time = 0.2f;
  Tween::MoveTo(*object, args);
  Frames(2);
  object->transform().localPosition.y = 4.0f;  // moved by something else during the delay
  Frames(8);
  // Ten frames in, five of them moving: 4 + (10 - 4) / 2 = 7. A start taken when MoveTo was called
  // would be 0 and give 5.
  EXPECT_NEAR(object->transform().position().y, 7.0f, 1e-5f);
  Frames(5);
  EXPECT_FLOAT_EQ(object->transform().position().y, 10.0f);
}

TEST_F(TweenTest, RotationTakesTheShortWayInWorldSpace) {
  engine::GameObject* parent = Object("Parent");
  parent->transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  engine::GameObject* child = parent->CreateChild("Child");
  TweenArgs args;
  args.z = 300.0f;  // from world 30: the short way is down through 0 to -60
  Tween::RotateTo(*child, args);
  Frames(25);
  // glm returns radians, hence the conversion. Halfway through the turn of -90 degrees from 30 is
  // -15.
  glm::vec3 half = glm::degrees(glm::eulerAngles(child->transform().rotation()));
  EXPECT_NEAR(half.z, -15.0f, 1e-3f);
  Frames(25);
  glm::vec3 end = glm::degrees(glm::eulerAngles(child->transform().rotation()));
  // If the target were taken as local, the parent's 30 would be added and the end would be 330,
  // which is -30.
  EXPECT_NEAR(end.z, -60.0f, 1e-3f);
}

TEST_F(TweenTest, GameTimeScaleStopsTweensAndRealTimeOnesGoOn) {
  float game = -1.0f, real = -1.0f;
  engine::GameObject* owner = Object();
  ValueTween(*owner, game, {});
  TweenArgs realTime;
  realTime.realTime = true;
  ValueTween(*owner, real, realTime);
  Frames(10);
  // From here game time stands still. The first tween keeps its ten frames, 0.2 s, while the
  // real-time one counts all twenty, 0.4 s.
  engine::Time::SetTimeScale(0.0f);
  Frames(10);
  EXPECT_NEAR(game, 0.2f, 1e-5f);
  EXPECT_NEAR(real, 0.4f, 1e-5f);
}

TEST_F(TweenTest, AHiddenObjectsTweenWaitsAndADestroyedObjectsIsGone) {
  float value = -1.0f;
  engine::GameObject* hidden = Object("Hidden");
  ValueTween(*hidden, value, {});
  Frames(10);
  hidden->SetActive(false);
  Frames(10);
  EXPECT_NEAR(value, 0.2f, 1e-5f);
  hidden->SetActive(true);
  Frames(10);
  // Goes on from 0.2 where it stopped; had the hidden frames counted, this would be 0.6.
  EXPECT_NEAR(value, 0.4f, 1e-5f);

  engine::GameObject* doomed = Object("Doomed");
  float other = -1.0f;
  engine::TweenId id = ValueTween(*doomed, other, {});
  Frames(1);
  engine::Destroy(doomed);
  // The tween is looked up one frame after Destroy, and its old id must simply answer that nothing
  // runs.
  Frames(1);
  EXPECT_FALSE(Tween::IsRunning(id));
}

TEST_F(TweenTest, ANewTweenOfTheSamePropertyReplacesTheOldOneAndCompletionIsCalledOnce) {
  engine::GameObject* object = Object();
  TweenArgs first;
  first.x = 10.0f;
  engine::TweenId old = Tween::MoveTo(*object, first);
  int completed = 0;
  TweenArgs second;
  second.x = -2.0f;
  second.time = 0.1f;
  second.onComplete = [&] { ++completed; };
  Tween::MoveTo(*object, second);
  Tween::ScaleTo(*object, first);  // another property runs beside it
  // Checked before any frame runs, so the replacement must take place within the MoveTo call.
  EXPECT_FALSE(Tween::IsRunning(old));
  EXPECT_EQ(Tween::RunningOn(*object), 2);
  // 0.2 s, twice the length of the second move, which leaves room for a wrongly repeated
  // completion to show. The scale tween lasts a second and is the one still running.
  Frames(10);
  EXPECT_FLOAT_EQ(object->transform().position().x, -2.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tween::RunningOn(*object), 1);
}

TEST_F(TweenTest, InterfaceElementsMoveTheirAnchoredPositionAndFadeAsAWhole) {
  engine::GameObject* canvas = Object("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::RectTransform>();
  engine::GameObject* panel = canvas->CreateChild("Panel");
  auto* rect = panel->AddComponent<engine::RectTransform>();
  auto* back = panel->AddComponent<engine::Image>();
  // Differs from the label's alpha of 1, so the fade has to remember an end value for each
  // element.
  back->color.a = 0.5f;
  auto* label = panel->CreateChild("Label")->AddComponent<engine::Text>();

  TweenArgs slide;
  slide.y = -300.0f;
  // On an element with a RectTransform the move works on anchoredPosition; x is not given and
  // stays 0.
  Tween::MoveFrom(*panel, slide);
  Tween::FadeFrom(*panel, 0.0f, {});
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(0.0f, -300.0f));
  EXPECT_EQ(back->color.a, 0.0f);
  // The fade was started on the panel, yet its child's text is clear as well, before any frame has
  // run.
  EXPECT_EQ(label->color.a, 0.0f);
  Frames(25);
  EXPECT_NEAR(back->color.a, 0.25f, 1e-5f);
  Frames(25);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(0.0f));
  EXPECT_FLOAT_EQ(back->color.a, 0.5f);  // its own alpha, not 1
  EXPECT_FLOAT_EQ(label->color.a, 1.0f);

  Tween::ColorTo(*label, {1.0f, 0.0f, 0.0f, 1.0f}, {});
  Frames(25);
  // Green goes from 1 to 0, so it is 0.5 after half a second.
  EXPECT_NEAR(label->color.g, 0.5f, 1e-5f);
}
