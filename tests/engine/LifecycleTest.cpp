// Hook order, activation, destruction and the exception guard of the frame loop.
#include <stdexcept>

#include "EngineFixture.h"

// Outside the anonymous namespace so that its name is exported and shows in the trace.
[[gnu::noinline]] void ThrowFromDeepInside() { throw std::runtime_error("the bowl cracked"); }

namespace {

// Outlives the single test, which is why SetUp empties it.
std::vector<std::string> events;

class Recorder : public engine::Component {
 public:
  std::string tag = "r";
  // -1 stands for "Awake has not run", since value itself starts at 0.
  int valueSeenInAwake = -1;
  int value = 0;
  void Awake() override {
    valueSeenInAwake = value;
    events.push_back(tag + ".Awake");
  }
  void OnEnable() override { events.push_back(tag + ".OnEnable"); }
  void Start() override { events.push_back(tag + ".Start"); }
  void Update() override { events.push_back(tag + ".Update"); }
  void OnDisable() override { events.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { events.push_back(tag + ".OnDestroy"); }
};


class Thrower : public engine::Component {
 public:
  // The exception comes from a function below the hook, so the trace has two names to show: the
  // place of the throw and the hook that led there.
  void Update() override { ThrowFromDeepInside(); }
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    events.clear();
  }
};

TEST_F(LifecycleTest, SceneBuildSetsValuesBeforeAwakeAndRunsHooksInOrder) {
  engine::SceneManager::AddToBuildList("one", [](engine::Scene& s) {
    auto* r = s.CreateObject("a")->AddComponent<Recorder>();
    // Set after AddComponent and still seen by Awake: while a scene is being built, the hooks wait
    // until the builder has returned.
    r->value = 7;
  });
  engine::SceneManager::LoadSceneNow("one");
  auto* r = scene().FindRoot("a")->GetComponent<Recorder>();
  EXPECT_EQ(r->valueSeenInAwake, 7);
  // The load has run Awake and OnEnable by itself, without a frame. Start and Update belong to the
  // frame loop and come below.
  EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
}

TEST_F(LifecycleTest, HidingAndShowingRunsOnlyTheActivationHooks) {
  engine::GameObject* parent = scene().CreateObject("parent");
  engine::GameObject* child = parent->CreateChild("child");
  child->AddComponent<Recorder>();
  // Lets Awake, OnEnable and Start pass before the list is cleared, so that a second Start after
  // showing the parent would be noticed.
  Frames(1);
  events.clear();
  parent->SetActive(false);
  // The parent's flag hides the child without touching the child's own flag, which is what lets
  // the child come back with its parent.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  Frames(1);  // no Update while hidden
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update"}));
}

TEST_F(LifecycleTest, AnInactiveObjectWakesWhenFirstShown) {
  engine::GameObject* o = scene().CreateObject("late");
  o->SetActive(false);
  // On a hidden object the new component gets no hook at all, not even Awake, and the frame below
  // changes nothing about that.
  o->AddComponent<Recorder>();
  Frames(1);
  EXPECT_TRUE(events.empty());
  o->SetActive(true);
  // Both hooks ran within SetActive, with no frame in between.
  EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButNeitherStartsNorSteps) {
  Recorder* r = nullptr;
  // As in a scene build, the hooks wait until the builder has returned, so the component is
  // already switched off when they are due. That leaves Awake and no OnEnable.
  engine::Instantiate([&](engine::Scene& s, engine::GameObject*) {
    engine::GameObject* o = s.CreateObject("o");
    r = o->AddComponent<Recorder>();
    r->SetEnabled(false);
    return o;
  });
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"r.Awake"}));
  // Switched on between two frames, the component is there for the next Start phase, so Start and
  // Update fall into the same frame.
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, DestroyRunsItsHooksAtTheEndOfTheFrame) {
  engine::GameObject* o = scene().CreateObject("doomed");
  o->AddComponent<Recorder>();
  Frames(1);
  events.clear();
  engine::Destroy(o);
  EXPECT_TRUE(events.empty()) << "nothing runs at the call";
  // The object still gets its Update in this frame, and its last two hooks come after that.
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"r.Update", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, ADestroyedObjectIsGoneOnceTheFrameEnds) {
  engine::GameObject* o = scene().CreateObject("doomed");
  // A Ref can be asked whether its component still exists. The plain pointer o cannot, and must
  // not be used once the second frame has run.
  engine::Ref<Recorder> handle(o->AddComponent<Recorder>());
  Frames(1);
  engine::Destroy(o);
  EXPECT_TRUE(handle) << "still there for the rest of this frame";
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(scene().FindRoot("doomed"), nullptr);
}

TEST_F(LifecycleTest, AnExceptionFromAHookIsLoggedWithItsStackAndTheFrameGoesOn) {
  // Created before the good object, so an exception that ended the whole Update phase would keep
  // the recorder from running.
  scene().CreateObject("bad")->AddComponent<Thrower>();
  scene().CreateObject("good")->AddComponent<Recorder>();
  Frames(2);
  // Two frames, two entries: the component that throws is not switched off and runs again in the
  // next frame.
  ASSERT_EQ(CountLevel(engine::LogLevel::Exception), 2);
  // Ends up at the last exception entry. The assert above makes sure there is one, so the pointer
  // is not null below.
  const engine::LogEntry* entry = nullptr;
  for (const auto& e : log)
    if (e.level == engine::LogLevel::Exception) entry = &e;
  EXPECT_NE(entry->text.find("the bowl cracked"), std::string::npos);
  EXPECT_NE(entry->text.find("runtime_error"), std::string::npos);
  EXPECT_NE(entry->stackTrace.find("ThrowFromDeepInside"), std::string::npos) << entry->stackTrace;
  EXPECT_NE(entry->stackTrace.find("Update"), std::string::npos);
  // The good component still ran in both frames.
  EXPECT_EQ(std::count(events.begin(), events.end(), "r.Update"), 2);
}

TEST_F(LifecycleTest, ASiblingMovesToItsIndexForwardBackwardOrLast) {
  // Five children a..e; each case moves one of them and reads the order back. An index past
  // the end or below zero puts it last.
  const struct {
    const char* moved;
    // The position in the finished order, with the moved child already taken out of its old place:
    // moving a to 3 leaves b, c, d, e and puts a behind d, which gives "bcdae".
    int index;
    const char* order;
  } cases[] = {{"c", 0, "cabde"}, {"a", 3, "bcdae"}, {"b", 1, "abcde"}, {"e", 1, "aebcd"},
               {"a", 4, "bcdea"}, {"b", 9, "acdeb"}, {"c", -1, "abdec"}, {"e", 4, "abcde"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.moved << " to " << c.index);
    // No frame runs inside the loop, so the destroyed parents of earlier rounds are still in the
    // scene under the same name. Each round therefore goes through this pointer and does not look
    // p up.
    engine::GameObject* p = scene().CreateObject("p");
    for (const char* n : {"a", "b", "c", "d", "e"}) p->CreateChild(n);
    engine::GameObject* moved = p->Find(c.moved);
    moved->SetSiblingIndex(c.index);
    std::string order;
    for (int i = 0; i < p->childCount(); ++i) order += p->GetChild(i)->name;
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(moved->parent(), p);
    // The index read back must lead to the same child, also where the index given was out of range
    // and the child went last.
    EXPECT_EQ(p->GetChild(moved->GetSiblingIndex()), moved);
    engine::Destroy(p);
  }
}

TEST_F(LifecycleTest, ChildrenKeepSiblingOrderAndMove) {
  engine::GameObject* p = scene().CreateObject("p");
  for (const char* n : {"a", "b", "c"}) p->CreateChild(n);
  p->Find("c")->SetSiblingIndex(0);
  EXPECT_EQ(p->GetChild(0)->name, "c");
  EXPECT_EQ(p->GetChild(1)->name, "a");
  EXPECT_EQ(p->Find("a")->GetSiblingIndex(), 1);
  p->Find("a")->CreateChild("deep");
  // A slash steps down one level, so this finds deep under a, and the same path under b finds
  // nothing.
  EXPECT_NE(p->Find("a/deep"), nullptr);
  EXPECT_EQ(p->Find("b/deep"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("deep", false)->name, "deep");
  p->SetActive(false);
  // The second argument says whether hidden objects count. With p hidden, false finds nothing and
  // true still finds deep.
  EXPECT_EQ(engine::GameObject::Find("deep", false), nullptr);
  EXPECT_NE(engine::GameObject::Find("deep", true), nullptr);
}

TEST_F(LifecycleTest, TransformConvertsBetweenWorldAndLocal) {
  engine::GameObject* p = scene().CreateObject("p");
  p->transform().localPosition = {1, 2, 3};
  p->transform().localScale = glm::vec3(2.0f);
  p->transform().SetLocalEulerAngles({0, 90, 0});
  engine::GameObject* c = p->CreateChild("c");
  c->transform().localPosition = {1, 0, 0};
  // The child's position is scaled, turned and then shifted: (1, 0, 0) becomes (2, 0, 0), then (0,
  // 0, -2), and with p's position (1, 2, 3) added it is (1, 2, 1). Another order of the steps
  // would give another point.
  glm::vec3 world = c->transform().position();
  EXPECT_NEAR(world.x, 1.0f, 1e-5f);
  EXPECT_NEAR(world.y, 2.0f, 1e-5f);
  EXPECT_NEAR(world.z, 1.0f, 1e-5f);  // (2, 0, 0) turned a quarter about y is (0, 0, -2)
  // Undoes the three steps in reverse, which must lead back to the child's localPosition.
  glm::vec3 back = p->transform().InverseTransformPoint(world);
  EXPECT_NEAR(back.x, 1.0f, 1e-5f);
  EXPECT_NEAR(back.y, 0.0f, 1e-5f);
  EXPECT_NEAR(back.z, 0.0f, 1e-5f);
}

}  // namespace
