// The build list, the end-of-frame scene switch, survivors and weak registrations.
#include "EngineFixture.h"

namespace {

// Checks scene loading, object lifetime across loads, prefabs and the time scale. The fixture
// registers two builders: "first" makes a holder and a keeper, "second" a single other object. An
// ordinary load is only queued and takes effect when Frames reaches the end of a frame, whereas
// LoadSceneNow switches at once. Registered stores itself in a static weak reference on Awake,
// which lets a test see whether its object is still alive after a switch.
class Registered : public engine::Component {
 public:
  static engine::Ref<Registered> instance;
  void Awake() override { instance = this; }
};
engine::Ref<Registered> Registered::instance;

class Marker : public engine::Component {};

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up runs before the scenes are added; their order then gives "first" index 0 and
    // "second" index 1.
    EngineTest::SetUp();
    engine::SceneManager::AddToBuildList("first", [](engine::Scene& s) {
      s.CreateObject("holder")->AddComponent<Registered>();
      s.CreateObject("keeper")->AddComponent<Marker>();
    });
    engine::SceneManager::AddToBuildList("second", [](engine::Scene& s) { s.CreateObject("other"); });
  }
};

TEST_F(SceneTest, BuildListMapsNamesAndIndices) {
  EXPECT_EQ(engine::SceneManager::sceneCountInBuildSettings(), 2);
  EXPECT_EQ(engine::SceneManager::BuildIndexOf("second"), 1);
  EXPECT_EQ(engine::SceneManager::NameOf(0), "first");
  EXPECT_EQ(engine::SceneManager::BuildIndexOf("nope"), -1);
  engine::SceneManager::LoadScene("nope");
  engine::SceneManager::LoadScene(7);
  // One error for the unknown name and one for index 7 in a list of two; neither leaves a load
  // waiting.
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 2);
  EXPECT_FALSE(engine::SceneManager::HasPendingLoad());
}

TEST_F(SceneTest, LoadingReplacesTheSceneAtTheEndOfTheFrame) {
  engine::SceneManager::LoadSceneNow("first");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "first");
  engine::SceneManager::LoadScene(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "first");  // not yet
  EXPECT_NE(scene().FindRoot("holder"), nullptr);
  Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "second");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(scene().FindRoot("holder"), nullptr);
  EXPECT_NE(scene().FindRoot("other"), nullptr);
}

TEST_F(SceneTest, WeakRegistrationReadsNoneOnceItsObjectIsGone) {
  engine::SceneManager::LoadSceneNow("first");
  EXPECT_TRUE(Registered::instance);
  engine::SceneManager::LoadScene("second");
  Frames(1);
  EXPECT_FALSE(Registered::instance);
  EXPECT_EQ(Registered::instance.Get(), nullptr);
}

TEST_F(SceneTest, ObjectsMarkedToSurviveOutliveSceneLoads) {
  engine::SceneManager::LoadSceneNow("first");
  engine::GameObject* keeper = scene().FindRoot("keeper");
  // The raw pointer cannot tell whether the object was destroyed, so the weak reference is
  // asserted before the pointer is compared again.
  engine::Ref<engine::GameObject> ref(keeper);
  keeper->DontDestroyOnLoad();
  engine::SceneManager::LoadScene("second");
  Frames(1);
  ASSERT_TRUE(ref);
  EXPECT_EQ(engine::GameObject::Find("keeper", false), keeper);
  EXPECT_NE(engine::FindObjectOfType<Marker>(), nullptr);
  // The next load builds the scene again; the survivor is still the only keeper.
  engine::SceneManager::LoadScene("first");
  Frames(1);
  // One marker sits on the survivor and one on the keeper that the builder made again.
  EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 2u);
  EXPECT_TRUE(ref);
}

TEST_F(SceneTest, PrefabWakesItsWholeTreeAfterTheBuilderSetItsValues) {
  struct Valued : engine::Component {
    int value = 0;
    int seen = -1;
    // Copies the value at waking time: seen would be 0 if Awake ran as soon as the component was
    // added, and stays -1 if it does not run.
    void Awake() override { seen = value; }
  };
  engine::Prefab bowl = [](engine::Scene& s, engine::GameObject* parent) {
    engine::GameObject* root = parent ? parent->CreateChild("bowl") : s.CreateObject("bowl");
    root->CreateChild("inner")->AddComponent<Valued>()->value = 3;
    return root;
  };
  engine::GameObject* list = scene().CreateObject("list");
  // With a parent given, the builder makes the bowl a child of the list instead of a root of the
  // scene.
  engine::GameObject* made = engine::Instantiate(bowl, list);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), list);
  EXPECT_EQ(made->Find("inner")->GetComponent<Valued>()->seen, 3);
}

TEST_F(SceneTest, TimeScaleScalesTheGameStepOnly) {
  engine::Time::SetTimeScale(0.5f);
  Frames(1);
  // The fixture's step is 0.02 s, so half speed gives 0.01 while the unscaled step keeps its full
  // length.
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.01f);
  EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.02f);
  engine::Time::SetTimeScale(0.0f);
  Frames(1);
  EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
  EXPECT_EQ(engine::Time::frameCount(), 2);
  // The stopped frame adds nothing: 0.01 + 0 = 0.01, although the frame count still went up to 2.
  EXPECT_FLOAT_EQ(engine::Time::time(), 0.01f);
}

TEST_F(SceneTest, AnImmediateLoadDropsTheLoadAskedForEarlierInTheFrame) {
  engine::SceneManager::LoadSceneNow("first");
  engine::SceneManager::LoadScene("first");
  // If the queued load survived, the frame below would switch back to "first".
  engine::SceneManager::LoadSceneNow("second");
  EXPECT_FALSE(engine::SceneManager::HasPendingLoad());
  Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "second");
}

}  // namespace
