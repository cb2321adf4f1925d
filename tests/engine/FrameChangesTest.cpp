// Changes to the scenes in the middle of a frame, after frames in which nothing changed:
// what the rest of that frame runs and what the next frame runs. The frame keeps what it
// finds in the scenes from one frame to the next, so each change must reach it.
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/render/Physics.h"
#include "engine/render/Renderers.h"

namespace {

// The hooks of all objects append here in call order, so comparing one list checks both what ran
// and in which order.
std::vector<std::string> events;

// Records its hooks, and whether its object reads as shown when it is switched on or off.
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::string name) : tag(std::move(name)) {}
  std::string tag;
  void Awake() override { events.push_back(tag + ".Awake"); }
  // The suffix appears when the object still reads as hidden inside its own OnEnable. No expected
  // list below holds it, so a flag that is brought up to date after the hook instead of before it
  // fails the comparison.
  void OnEnable() override { events.push_back(tag + ".OnEnable" + (gameObject().activeInHierarchy() ? "" : " (hidden)")); }
  // Destroying b or switching its component off leaves the object itself active, so those cases
  // expect "(shown)". Hiding b or moving it under a hidden parent expects the plain name: the
  // object must already read as hidden when the hook runs.
  void OnDisable() override { events.push_back(tag + ".OnDisable" + (gameObject().activeInHierarchy() ? " (shown)" : "")); }
  void Start() override { events.push_back(tag + ".Start"); }
  void Update() override { events.push_back(tag + ".Update"); }
  void OnDestroy() override { events.push_back(tag + ".OnDestroy"); }
};

// Runs its action once, in the frame it is armed for, from Start or Update.
class Meddler : public engine::Component {
 public:
  std::function<void()> action;
  bool inStart = false;
  bool armed = false;
  void Start() override {
    // No arming is needed here: inStart alone decides.
    if (inStart) Run();
  }
  void Update() override {
    // The check on armed also covers the settling frames in Arrange, when action is still empty;
    // calling an empty std::function throws.
    if (!inStart && armed) Run();
  }

 private:
  void Run() {
    // Cleared before the action, so that the change is made in one frame and the frame after it
    // shows the lasting effect.
    armed = false;
    // Marks the moment of the change: entries before it ran earlier in the frame, entries after it
    // ran during the action or later.
    events.push_back("--");
    action();
  }
};

// Roots a, m (the meddler, between them in frame order) and b, each recorded; h is a hidden
// root whose child c has never been shown.
class FrameChangesTest : public EngineTest {
 public:
  using EngineTest::scene;

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Arrange();
  }
  // A fresh engine and scene, as at the start of the test.
  void Rearrange() {
    // The runtime is reset directly and not through the base SetUp, which would subscribe to the
    // log a second time and overwrite the id of the first subscription.
    engine::Runtime::Get().ResetForTests();
    engine::Runtime::Get().SetFixedStep(0.02f);
    Arrange();
  }
  void Arrange() {
    events.clear();
    a = Recorded(*scene().CreateObject("a"), "a");
    meddler = scene().CreateObject("m")->AddComponent<Meddler>();
    b = Recorded(*scene().CreateObject("b"), "b");
    hidden = scene().CreateObject("h");
    // Hidden before c is made, so that c's recorder has not even had its Awake when a case shows
    // it.
    hidden->SetActive(false);
    c = Recorded(*hidden->CreateChild("c"), "c");
    Frames(3);  // started, and steady
    // Drops the Awake, OnEnable, Start and Update entries of the settling frames.
    events.clear();
  }

 public:
  static engine::GameObject* Recorded(engine::GameObject& object, const char* tag) {
    object.AddComponent<Recorder>(tag);
    return &object;
  }
  // Runs the action in the middle of the Update phase of the next frame; the events of that
  // frame and of the one after it.
  std::pair<std::vector<std::string>, std::vector<std::string>> DuringUpdate(std::function<void()> action) {
    meddler->action = std::move(action);
    meddler->armed = true;
    Frames(1);
    // The exchange hands over the first frame's entries and leaves an empty list for the second
    // frame.
    auto first = std::exchange(events, {});
    Frames(1);
    return {first, std::exchange(events, {})};
  }

 public:
  // Public, like scene() and Recorded(), because the lambdas in the table reach them through a
  // FrameChangesTest&. A test body belongs to a derived class, and C++ does not let that use
  // protected members through a reference to the base.
  engine::GameObject *a = nullptr, *b = nullptr, *hidden = nullptr, *c = nullptr;
  Meddler* meddler = nullptr;
};

using Events = std::vector<std::string>;

// Each case changes a fresh arrangement from inside m's Update. By then a has had its Update and b
// has not, so the first list shows whether the change reaches the part of the frame still to come,
// and the second whether it lasts.
TEST_F(FrameChangesTest, WhatTheRestOfTheFrameAndTheNextFrameRun) {
  struct Case {
    const char* change;
    std::function<void(FrameChangesTest&)> action;
    // Destroying b leaves b.Update in thisFrame, with OnDisable and OnDestroy after it, while
    // hiding b takes its Update away at once. An object that wakes in thisFrame gets no Update
    // there; its Start leads nextFrame, ahead of all Updates, even when the object itself comes
    // last.
    Events thisFrame, nextFrame;
  };
  const Case cases[] = {
      {"an object created",
       [](FrameChangesTest& t) { Recorded(*t.scene().CreateObject("n"), "n"); },
       {"a.Update", "--", "n.Awake", "n.OnEnable", "b.Update"},
       {"n.Start", "a.Update", "b.Update", "n.Update"}},
      {"a component added to a later object",
       [](FrameChangesTest& t) { t.b->AddComponent<Recorder>("b2"); },
       {"a.Update", "--", "b2.Awake", "b2.OnEnable", "b.Update"},
       {"b2.Start", "a.Update", "b.Update", "b2.Update"}},
      {"a later object destroyed",
       [](FrameChangesTest& t) { engine::Destroy(t.b); },
       {"a.Update", "--", "b.Update", "b.OnDisable (shown)", "b.OnDestroy"},
       {"a.Update"}},
      {"a later component destroyed",
       [](FrameChangesTest& t) { engine::Destroy(t.b->GetComponent<Recorder>()); },
       {"a.Update", "--", "b.Update", "b.OnDisable (shown)", "b.OnDestroy"},
       {"a.Update"}},
      {"a later object hidden",
       [](FrameChangesTest& t) { t.b->SetActive(false); },
       {"a.Update", "--", "b.OnDisable"},
       {"a.Update"}},
      {"a later object hidden and shown again",
       [](FrameChangesTest& t) {
         // The two calls cancel out for the hierarchy but not for the hooks: both run on the spot.
         // As b has already started, it still gets its Update in this frame, and no second Start.
         t.b->SetActive(false);
         t.b->SetActive(true);
       },
       {"a.Update", "--", "b.OnDisable", "b.OnEnable", "b.Update"},
       {"a.Update", "b.Update"}},
      {"a later component switched off",
       [](FrameChangesTest& t) { t.b->GetComponent<Recorder>()->SetEnabled(false); },
       {"a.Update", "--", "b.OnDisable (shown)"},
       {"a.Update"}},
      {"a later object moved under a hidden one",
       [](FrameChangesTest& t) { t.b->SetParent(t.hidden); },
       {"a.Update", "--", "b.OnDisable"},
       {"a.Update"}},
      {"a never shown object moved out of a hidden one",
       [](FrameChangesTest& t) { t.c->SetParent(nullptr); },
       {"a.Update", "--", "c.Awake", "c.OnEnable", "b.Update"},
       {"c.Start", "a.Update", "b.Update", "c.Update"}},
      {"a hidden object shown",
       [](FrameChangesTest& t) { t.hidden->SetActive(true); },
       {"a.Update", "--", "c.Awake", "c.OnEnable", "b.Update"},
       {"c.Start", "a.Update", "b.Update", "c.Update"}},
      {"a later object moved first",
       [](FrameChangesTest& t) { t.b->SetAsFirstSibling(); },
       {"a.Update", "--", "b.Update"},
       {"b.Update", "a.Update"}},
      {"an earlier object moved under a later one",
       [](FrameChangesTest& t) { t.a->SetParent(t.b); },
       {"a.Update", "--", "b.Update"},
       {"b.Update", "a.Update"}},
  };
  for (const Case& k : cases) {
    Rearrange();
    // The lambda refers to k, and the meddler keeps it after this call. That does no harm because
    // armed is off by then, and the next round replaces the meddler.
    auto [thisFrame, nextFrame] = DuringUpdate([&] { k.action(*this); });
    EXPECT_EQ(thisFrame, k.thisFrame) << k.change;
    EXPECT_EQ(nextFrame, k.nextFrame) << k.change;
  }
}

TEST_F(FrameChangesTest, AComponentSwitchedOnInTheFrameStartsInTheNextOne) {
  auto* late = b->AddComponent<Recorder>("late");
  // AddComponent has already run Awake and OnEnable by now, but Start waits for a frame. Switched
  // off before one comes, the component goes through the two frames below without a Start.
  late->SetEnabled(false);
  Frames(2);
  events.clear();
  auto [thisFrame, nextFrame] = DuringUpdate([&] { late->SetEnabled(true); });
  // OnEnable runs at once, yet there is no late.Update, although b is still to come in this frame:
  // a component that has not started is passed over until the next frame's Start phase.
  EXPECT_EQ(thisFrame, (Events{"a.Update", "--", "late.OnEnable", "b.Update"}));
  EXPECT_EQ(nextFrame, (Events{"late.Start", "a.Update", "b.Update", "late.Update"}));
}

TEST_F(FrameChangesTest, WhatStartCreatesWaitsForTheNextFrame) {
  // Made after the settling frames, so its Start falls into the next frame that runs.
  auto* starter = scene().CreateObject("s")->AddComponent<Meddler>();
  starter->inStart = true;
  starter->action = [this] { Recorded(*scene().CreateObject("n"), "n"); };
  Frames(1);
  // n wakes inside the running Start phase but is not taken into it, nor into the Update phase
  // that follows in the same frame.
  EXPECT_EQ(events, (Events{"--", "n.Awake", "n.OnEnable", "a.Update", "b.Update"}));
  events.clear();
  Frames(1);
  EXPECT_EQ(events, (Events{"n.Start", "a.Update", "b.Update", "n.Update"}));
}

TEST_F(FrameChangesTest, ShownInHierarchyFollowsEveryParentThroughMovesAndNesting) {
  engine::GameObject* outer = scene().CreateObject("outer");
  engine::GameObject* inner = outer->CreateChild("inner");
  engine::GameObject* leaf = inner->CreateChild("leaf");
  inner->SetActive(false);
  // Hides leaf a second time, from further up. Showing outer again then takes away one of two
  // reasons, and inner's own flag must still count.
  outer->SetActive(false);
  outer->SetActive(true);
  EXPECT_FALSE(leaf->activeInHierarchy()) << "its own parent is still hidden";
  inner->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  leaf->SetParent(hidden);
  EXPECT_FALSE(leaf->activeInHierarchy());
  // Brings hidden, with leaf below it, under inner. From here leaf depends on hidden, inner and
  // outer together, and showing hidden completes the chain.
  hidden->SetParent(inner);
  hidden->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  outer->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  hidden->SetParent(nullptr);
  EXPECT_TRUE(leaf->activeInHierarchy()) << "a root again, out of the hidden tree";
  // Switched off while its parents are all shown, then carried along under outer. Once outer is
  // shown again, leaf's own flag is the one thing that still hides it.
  leaf->SetActive(false);
  hidden->SetParent(outer);
  outer->SetActive(true);
  EXPECT_FALSE(leaf->activeInHierarchy()) << "its own flag still off";
}

TEST_F(FrameChangesTest, TheMainCameraFollowsCamerasShownHiddenRetaggedAndDestroyed) {
  auto* first = scene().CreateObject("first")->AddComponent<engine::Camera>();
  auto* second = scene().CreateObject("second")->AddComponent<engine::Camera>();
  // second is also the later of the two, so it has to win by its depth and not by its place in the
  // scene.
  second->depth = -1;
  EXPECT_EQ(engine::Camera::main(), second) << "the lowest depth without a tag";
  first->gameObject().tag = "MainCamera";
  EXPECT_EQ(engine::Camera::main(), first);
  // A camera that is switched off and a camera on a hidden object are tried one after the other.
  // Either must take the tagged camera out of the choice and leave second as the fallback.
  first->SetEnabled(false);
  EXPECT_EQ(engine::Camera::main(), second);
  first->SetEnabled(true);
  first->gameObject().SetActive(false);
  EXPECT_EQ(engine::Camera::main(), second);
  auto* third = hidden->CreateChild("third")->AddComponent<engine::Camera>();
  // Tagged while its parent is hidden, so the tag alone must not make it the main camera. When
  // hidden is shown, first is still hidden, which leaves third as the one tagged camera in view.
  third->gameObject().tag = "MainCamera";
  EXPECT_EQ(engine::Camera::main(), second);
  hidden->SetActive(true);
  EXPECT_EQ(engine::Camera::main(), third);
  engine::Destroy(&third->gameObject());
  // Destroying takes effect at the end of a frame, so one has to pass before the choice changes.
  Frames(1);
  EXPECT_EQ(engine::Camera::main(), second);
}

TEST_F(FrameChangesTest, RaysFindCollidersAddedShownAndHiddenBetweenTests) {
  // Starts ten units above the origin and points straight down, so a ball left at its default
  // position lies in its path.
  const engine::Camera::Ray down{{0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
  // This miss comes first on purpose: an answer or a list of colliders kept from it would overlook
  // the ball added below.
  EXPECT_FALSE(engine::Physics::Raycast(down));
  engine::GameObject* ball = scene().CreateObject("ball");
  ball->AddComponent<engine::SphereCollider>();
  auto hit = engine::Physics::Raycast(down);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject(), ball);
  // No frame runs between this change and the next ray, nor after the moves below, so each of them
  // has to show in the very next test.
  ball->SetActive(false);
  EXPECT_FALSE(engine::Physics::Raycast(down));
  ball->SetActive(true);
  ball->SetParent(hidden);
  EXPECT_FALSE(engine::Physics::Raycast(down));
  ball->SetParent(nullptr);
  EXPECT_TRUE(engine::Physics::Raycast(down));
  engine::Destroy(ball->GetComponent<engine::SphereCollider>());
  // Unlike hiding, destroying the collider needs the end of a frame before the ray passes through.
  Frames(1);
  EXPECT_FALSE(engine::Physics::Raycast(down));
}

}  // namespace
