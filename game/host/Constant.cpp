/*
 * Routes the game's questions and requests to the attached host application, or settles them
 * locally when no host may be called. The getters share HostAnswer, which picks between a test
 * answer, a kept value and the host's own answer; the requests check CallsHost and then fetch the
 * activity anew. Awake puts the component into the shared instance, which Registered, ReportState
 * and the string table's language hook read. A video request leaves its callback in rewardEvent,
 * where it runs at once if no host is called and otherwise stays pending.
 */
#include "game/host/Constant.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/host/HostApplication.h"
#include "game/interface/LocalizationManager.h"

engine::Ref<Constant> Constant::instance;

namespace {
// Flags are logged as the words True and False.
const char* Word(bool value) { return value ? "True" : "False"; }
}  // namespace

void Constant::Awake() {
  engine::Log::Message("Constant Start");
  // The first bridge to wake keeps the slot while it lives; a later one takes over only after that
  // object is destroyed and the reference reads as none.
  if (!instance) instance = this;
  // The string table asks the registered bridge for its language when none is stored yet.
  LocalizationManager::bridgeLanguage = [] {
    // Looks the bridge up when asked instead of capturing this component, so the hook stays valid
    // after the component is destroyed and then gives an empty string.
    Constant* bridge = instance.Get();
    return bridge ? bridge->Language : std::string();
  };
  if (!rewardEvent) rewardEvent = std::make_shared<RewardEvent>();
}

bool Constant::CallsHost() const { return !isTest && engine::Application::hostAttached(); }

std::shared_ptr<HostApplication> Constant::Activity() {
  auto activity = HostApplication::currentActivity();
  if (!activity) throw std::runtime_error("the host application is attached but has no current activity");
  return activity;
}

namespace {
// Every getter answers the same way: a fixed answer in test mode, the value kept from the
// last answer (or the development default) when no host is attached, else the host's own.
template <class T, class Ask>
T HostAnswer(bool test, bool callsHost, T testAnswer, T& kept, Ask ask) {
  // Test mode wins even while a host is attached, and it leaves the kept value untouched.
  if (test) return testAnswer;
  if (!callsHost) return kept;
  // The reference is the bridge's own field, so the host's answer replaces the default and
  // outlives a detach: nAge starts at 8, a host answering 12 makes it 12, and 12 is still given
  // once the host is gone.
  kept = ask();
  return kept;
}
}  // namespace

int Constant::getStatus() {
  engine::Log::Message(fmt::format("getStatus{}", nStatus));
  return HostAnswer(isTest, CallsHost(), 0, nStatus, [] { return Activity()->getStatus(); });
}

bool Constant::getAdProj() {
  engine::Log::Message(fmt::format("getAdProj{}", Word(bAdProj)));
  return HostAnswer(isTest, CallsHost(), false, bAdProj, [] { return Activity()->getAdProj(); });
}

bool Constant::getReward() {
  engine::Log::Message(fmt::format("getReward：{}", Word(bReward)));
  return HostAnswer(isTest, CallsHost(), false, bReward, [] { return Activity()->getReward(); });
}

std::string Constant::getChannel() {
  engine::Log::Message(fmt::format("getChannel：{}", sChannel));
  return HostAnswer(isTest, CallsHost(), std::string("none"), sChannel, [] { return Activity()->getChannel(); });
}

int Constant::getAge() {
  // Logs the value kept before the question is put: in test mode with the default age, the line
  // shows 8 while the caller gets 18.
  engine::Log::Message(fmt::format("getAge：{}", nAge));
  return HostAnswer(isTest, CallsHost(), 18, nAge, [] { return Activity()->getAge(); });
}

void Constant::exit() {
  engine::Log::Message("exit");
  if (isTest) {
    engine::Application::Quit();
    return;
  }
  if (CallsHost()) Activity()->exit();
}

void Constant::moreGame() {
  engine::Log::Message("moreGame");
  if (CallsHost()) Activity()->moreGame();
}

void Constant::clickYS() {
  if (isTest) return;
  engine::Log::Message("clickYS");
  if (CallsHost()) Activity()->clickYS();
}

void Constant::openVideo(std::function<void()> callback) {
  engine::Log::Message("openVideo");
  if (!rewardEvent) rewardEvent = std::make_shared<RewardEvent>();
  // Without this, an earlier request's callback would still be listening and would run together
  // with the new one.
  rewardEvent->RemoveAllListeners();
  rewardEvent->AddListener([callback = std::move(callback)] {
    if (callback) callback();
  });
  if (!CallsHost()) {
    rewardEvent->Invoke();
    return;
  }
  Activity()->openVideo();
}

Constant* Constant::Registered(std::string_view caller) {
  Constant* bridge = instance.Get();
  if (!bridge) engine::Log::Error(fmt::format("{}: no host bridge (Constant) is registered", caller));
  return bridge;
}

void Constant::ReportState(int state, std::string_view caller) {
  if (Constant* bridge = Registered(caller)) bridge->changeState(state);
}

void Constant::changeState(int state) {
  engine::Log::Message(fmt::format("changeState{}", state));
  if (CallsHost()) Activity()->changeState(state);
}

void Constant::showTip(const std::string& text) {
  if (isTest) return;
  engine::Log::Message(fmt::format("showTip：{}", text));
  if (CallsHost()) Activity()->showTip(text);
}

const engine::OperationTable& Constant::Operations() const {
  static const engine::OperationTable table{
      {"exit", &Constant::exit},
      {"moreGame", &Constant::moreGame},
      {"clickYS", &Constant::clickYS},
      {"changeState", &Constant::changeState},
      {"showTip", &Constant::showTip},
  };
  return table;
}
