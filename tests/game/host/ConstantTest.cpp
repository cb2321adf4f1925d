// The host bridge: answers by mode, its log lines, the one pending video callback.

#include "HostFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "support/QueueInput.h"

namespace {

// One row of the getter table: the mode to set up, what the five getters must answer in it, and
// how many calls the host double must have recorded. hostCalls is 5 when each getter asks the host
// once and 0 when the mode supplies its own answers.
struct GetterCase {
  const char* mode;  // "test", "off-host", "host"
  const char* channel;
  int age;
  bool reward;
  bool adProj;
  int status;
  int hostCalls;
};

}  // namespace

TEST_F(HostTest, GettersAnswerByModeAndLogTheValueCachedBeforeTheCall) {
  const GetterCase cases[] = {
      {"test", "none", 18, false, false, 0, 0},
      {"off-host", "xiaomi", 8, true, true, 0, 0},
      {"host", "vivo", 12, true, false, 7, 5},
  };
  for (const GetterCase& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each row needs a new bridge: the getters cache what the host answered, so a bridge kept from
    // an earlier row would log that row's values. Fresh also replaces the `bridge` pointer, so the
    // mode is set only after it.
    Fresh();
    std::string mode = c.mode;
    RecordingHost* host = nullptr;
    // The two modes outside the test switch isTest off and differ only in whether a host is
    // attached. The "test" row leaves isTest as the bridge was built.
    if (mode == "off-host") UseHost(false);
    if (mode == "host") host = UseHost(true);
    if (mode == "test") {
      // A host is attached, yet test mode turns every call off.
      auto attached = std::make_shared<RecordingHost>();
      HostApplication::Attach(attached);
      host = attached.get();
    }
    // Drops the line logged while the bridge was built, so the list compared below holds just the
    // five getter lines.
    log.clear();
    EXPECT_EQ(bridge->getChannel(), c.channel);
    // In the "test" row this answers 18 while the log line says 8: the answer depends on the mode,
    // the logged value is the field as it stood before the call.
    EXPECT_EQ(bridge->getAge(), c.age);
    EXPECT_EQ(bridge->getReward(), c.reward);
    EXPECT_EQ(bridge->getAdProj(), c.adProj);
    EXPECT_EQ(bridge->getStatus(), c.status);
    // Off-host there is no double to ask, so the count falls back to 0. In test mode the attached
    // double's empty call list is the proof that nothing reached it.
    EXPECT_EQ(host ? static_cast<int>(host->calls.size()) : 0, c.hostCalls);
    // The first calls log the construction defaults, whatever the answer.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"getChannel：xiaomi", "getAge：8", "getReward：True",
                                                    "getAdProjTrue", "getStatus0"}));
  }
}

TEST_F(HostTest, OnTheHostTheNextCallLogsTheHostsAnswer) {
  RecordingHost* host = UseHost();
  host->channel = "oppo";
  host->reward = false;
  // The first pair logs the defaults and caches "oppo" and false. Those lines are cleared, and the
  // second pair then logs what the first one cached.
  bridge->getChannel();
  bridge->getReward();
  log.clear();
  bridge->getChannel();
  bridge->getReward();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"getChannel：oppo", "getReward：False"}));
  EXPECT_EQ(bridge->sChannel, "oppo");
}

TEST_F(HostTest, StateTipPrivacyAndExitReachTheHostOnlyWhenAttachedAndTestModeOff) {
  bridge->changeState(4);
  bridge->clickYS();
  bridge->showTip("hello");
  bridge->moreGame();
  // "Constant Start" was logged while SetUp built the bridge, since the log isn't cleared here. In
  // test mode clickYS and showTip leave no line, while changeState and moreGame log in both modes.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Constant Start", "changeState4", "moreGame"}));
  EXPECT_TRUE(engine::Application::quitRequested() == false);
  bridge->exit();
  EXPECT_TRUE(engine::Application::quitRequested());  // test mode quits the app itself

  // The exit above left a quit request behind; Fresh withdraws it, otherwise the last check of
  // this test would see the old one.
  Fresh();
  RecordingHost* host = UseHost();
  log.clear();
  bridge->changeState(3);
  bridge->clickYS();
  bridge->showTip("hello");
  bridge->moreGame();
  bridge->exit();
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"changeState3", "clickYS", "showTip：hello", "moreGame", "exit"}));
  EXPECT_EQ(host->calls,
            (std::vector<std::string>{"changeState", "clickYS", "showTip:hello", "moreGame", "exit"}));
  // The double's call list holds only the name "changeState"; the argument is kept separately, so
  // it is checked here.
  EXPECT_EQ(host->states, std::vector<int>{3});
  EXPECT_FALSE(engine::Application::quitRequested());  // the host decides how to close
}

TEST_F(HostTest, AFailingHostCallSurfacesInTheOperationThatMadeIt) {
  RecordingHost* host = UseHost();
  // The double records the call and then throws, so the exception comes from the middle of the
  // bridge's operation and must pass through it to the caller.
  host->failCalls = true;
  EXPECT_THROW(bridge->getChannel(), std::runtime_error);
  EXPECT_EQ(bridge->sChannel, "xiaomi");  // nothing cached from a failed call
  int fired = 0;
  EXPECT_THROW(bridge->openVideo([&] { ++fired; }), std::runtime_error);
  EXPECT_EQ(fired, 0);
}

TEST_F(HostTest, OffTheHostAVideoPaysBeforeOpenVideoReturnsWithOnlyItsLogLine) {
  for (bool testMode : {true, false}) {
    SCOPED_TRACE(testMode ? "test mode" : "off-host");
    Fresh();
    if (!testMode) UseHost(false);
    log.clear();
    int fired = 0;
    bridge->openVideo([&] { ++fired; });
    // No frame has run since the request, so the callback must have been called inside openVideo
    // itself.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"openVideo"});
  }
}

TEST_F(HostTest, TwoRequestsThenOneSuccessRunOnlyTheSecondCallbackOnce) {
  RecordingHost* host = UseHost();
  int first = 0, second = 0;
  bridge->openVideo([&] { ++first; });
  // Both requests go to the host, but there is one place for a pending callback: the second
  // request replaces the first, whose callback is then never run.
  bridge->openVideo([&] { ++second; });
  EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "openVideo"), 2);
  EXPECT_EQ(first + second, 0);  // nothing pays before the host reports
  SendRewardSuccess();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(Logged("RewardSuccess"));
}

TEST_F(HostTest, TwoSuccessesAfterOneRequestRunTheSameCallbackTwice) {
  UseHost();
  int fired = 0;
  // A success doesn't use up the pending callback. It stays until another request replaces it, so
  // 2 messages for 1 request give 2 calls.
  bridge->openVideo([&] { ++fired; });
  SendRewardSuccess();
  SendRewardSuccess();
  EXPECT_EQ(fired, 2);
}

TEST_F(HostTest, ASuccessWithNothingRequestedOnlyLogs) {
  UseHost();
  log.clear();
  SendRewardSuccess();
  EXPECT_EQ(Messages(), std::vector<std::string>{"RewardSuccess"});
}

// The host may still answer after the bridge's object is gone: the message is logged and
// warned about, and nothing pays, instead of the receiver failing on a missing bridge.
TEST_F(HostTest, ASuccessAfterTheBridgeIsGoneWarnsAndPaysNothing) {
  UseHost();
  int fired = 0;
  bridge->openVideo([&] { ++fired; });
  // This receiver sits on an object of its own, because the fixture's receiver shares the bridge's
  // object and goes away with it.
  auto* lone = scene().CreateObject("Receiver")->AddComponent<RewardNode>();
  engine::Destroy(bridgeObject);
  // Destroy takes effect in the course of a frame, so one must pass before the bridge counts as
  // gone.
  Frames(1);
  log.clear();
  lone->RewardSuccess();
  EXPECT_EQ(Messages(), std::vector<std::string>{"RewardSuccess"});
  EXPECT_EQ(CountLevel(engine::LogLevel::Warning), 1);
  EXPECT_EQ(fired, 0);
}

TEST_F(HostTest, ASecondBridgeLeavesTheRegistrationAloneUntilTheFirstIsDestroyed) {
  engine::GameObject* other = scene().CreateObject("OtherBridge");
  auto* second = other->AddComponent<Constant>();
  EXPECT_EQ(Constant::instance.Get(), bridge);
  engine::Destroy(bridgeObject);
  Frames(1);
  // The second bridge is still alive here, yet it doesn't inherit the registration. The place
  // stays empty until another bridge wakes up and takes it, as the third one does below.
  EXPECT_FALSE(Constant::instance);
  engine::GameObject* third = scene().CreateObject("ThirdBridge");
  auto* fresh = third->AddComponent<Constant>();
  EXPECT_EQ(Constant::instance.Get(), fresh);
  EXPECT_NE(fresh, second);
  // Nobody supplied an event to this bridge, so it must have made its own on waking up.
  ASSERT_TRUE(fresh->rewardEvent);
  // An event the scene supplies is kept at wake-up.
  engine::GameObject* fourth = scene().CreateObject("SceneBridge");
  // A component added to an inactive object doesn't wake up yet. That leaves time to set
  // rewardEvent before SetActive(true) triggers the wake-up.
  fourth->SetActive(false);
  auto* supplied = fourth->AddComponent<Constant>();
  auto event = std::make_shared<RewardEvent>();
  supplied->rewardEvent = event;
  fourth->SetActive(true);
  EXPECT_EQ(supplied->rewardEvent, event);
}

TEST_F(HostTest, TheReceiverSurvivesSceneLoadsAndDeleteErasesEveryPreference) {
  engine::SceneManager::ClearBuildList();
  engine::SceneManager::AddToBuildList("first", [](engine::Scene&) {});
  engine::SceneManager::AddToBuildList("second", [](engine::Scene&) {});
  Frames(1);
  engine::SceneManager::LoadScene("second");
  Frames(2);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "second");
  ASSERT_TRUE(Constant::instance);
  engine::PlayerPrefs::SetInt("coins", 450);
  engine::PlayerPrefs::SetString("lang", "en");
  support::QueueKey(engine::InputEvent::Type::KeyDown, engine::Key::Delete);
  Frames(1);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("coins"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("lang"));
}

TEST_F(HostTest, DeleteInAFocusedTextFieldErasesNoPreference) {
  engine::GameObject* canvas = scene().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::RectTransform>();
  engine::GameObject* fieldObject = canvas->CreateChild("Name Field");
  fieldObject->AddComponent<engine::RectTransform>();
  auto* field = fieldObject->AddComponent<engine::InputField>();
  Frames(1);
  field->SetText("Gloop");
  field->ActivateInputField();
  engine::PlayerPrefs::SetInt("coins", 450);
  support::QueueKey(engine::InputEvent::Type::KeyDown, engine::Key::Delete);
  Frames(1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("coins", 0), 450);
  field->DeactivateInputField();
  support::QueueKey(engine::InputEvent::Type::KeyUp, engine::Key::Delete);
  support::QueueKey(engine::InputEvent::Type::KeyDown, engine::Key::Delete);
  Frames(2);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("coins")) << "without focus Delete erases as before";
}

TEST(HostMethods, EveryHostMethodHasItsDescriptor) {
  // These are JNI signatures: parameters in brackets, then the result. "(I)V" takes an int and
  // returns nothing, "()Z" returns a boolean, and a String is written as its class path between L
  // and a semicolon.
  EXPECT_EQ(HostMethodDescriptor("getChannel"), "()Ljava/lang/String;");
  EXPECT_EQ(HostMethodDescriptor("changeState"), "(I)V");
  EXPECT_EQ(HostMethodDescriptor("showTip"), "(Ljava/lang/String;)V");
  EXPECT_EQ(HostMethodDescriptor("getReward"), "()Z");
  // An unknown name gives an empty descriptor, not an exception.
  EXPECT_EQ(HostMethodDescriptor("launchRocket"), "");
}
