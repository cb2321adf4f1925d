// Named operations, messages, deferred calls and timed sequences.
#include "EngineFixture.h"

namespace {

// Calls component methods by name, at once through SendMessage or later through Invoke, and runs
// coroutines that wait for time or frames. The tests advance the frames themselves, 0.02 s of game
// time each, or none while the time scale is 0, so due times can be worked out exactly. Counter
// maps names to its methods and records what reaches them, while Steps writes a trace of how far
// it got.
class Counter : public engine::Component {
 public:
  int ticks = 0;
  int lastAmount = 0;
  std::string lastName;
  void Tick() { ++ticks; }
  // Adds up despite the field's name, so a message delivered twice would show as 10 and a zero
  // argument leaves the total at 5.
  void Add(int amount) { lastAmount += amount; }
  void Name(std::string name) { lastName = std::move(name); }
  const engine::OperationTable& Operations() const override {
    // Static because the function returns a reference: the table is built on the first call and
    // shared by all Counters.
    static const engine::OperationTable table{
        {"Tick", &Counter::Tick},
        {"Add", &Counter::Add},
        {"Name", &Counter::Name},
    };
    return table;
  }
};

class MessagingTest : public EngineTest {};

TEST_F(MessagingTest, MessagesRunOnEveryComponentThatHasTheOperation) {
  engine::GameObject* o = scene().CreateObject("o");
  auto* a = o->AddComponent<Counter>();
  auto* b = o->AddComponent<Counter>();
  EXPECT_EQ(o->SendMessage("Add", 5), 2);
  EXPECT_EQ(a->lastAmount, 5);
  EXPECT_EQ(b->lastAmount, 5);
  o->SendMessage("Name", std::string("Gloop"));
  EXPECT_EQ(a->lastName, "Gloop");
  // A missing operation is not an error.
  EXPECT_EQ(o->SendMessage("NoSuchThing"), 0);
  EXPECT_EQ(CountLevel(engine::LogLevel::Error), 0);
  // A mismatched argument gives the zero value.
  o->SendMessage("Add", std::string("x"));
  EXPECT_EQ(a->lastAmount, 5);
}

TEST_F(MessagingTest, DeferredCallRunsOnceAfterItsDelayEvenWhileHidden) {
  engine::GameObject* o = scene().CreateObject("o");
  auto* c = o->AddComponent<Counter>();
  c->Invoke("Tick", 0.09f);  // due in the fifth frame of 0.02 s
  // Four frames make 0.08 s, just short of 0.09; the fifth reaches 0.10 and runs the call, by then
  // on a hidden object.
  Frames(4);
  EXPECT_EQ(c->ticks, 0);
  EXPECT_TRUE(c->IsInvoking("Tick"));
  o->SetActive(false);
  Frames(1);
  EXPECT_EQ(c->ticks, 1);
  Frames(10);
  EXPECT_EQ(c->ticks, 1);
  EXPECT_FALSE(c->IsInvoking("Tick"));
}

TEST_F(MessagingTest, DeferredCallsAreCancellableAndDroppedWithTheirComponent) {
  engine::GameObject* o = scene().CreateObject("o");
  auto* cancelled = o->AddComponent<Counter>();
  cancelled->Invoke("Tick", 0.02f);
  cancelled->CancelInvoke("Tick");
  auto* doomed = o->AddComponent<Counter>();
  doomed->Invoke("Tick", 0.04f);
  // The raw pointer must not be used once the component is gone; the Ref can still be asked and
  // turns false.
  engine::Ref<Counter> doomedRef(doomed);
  engine::Destroy(doomed);
  Frames(5);
  EXPECT_EQ(cancelled->ticks, 0);
  EXPECT_FALSE(doomedRef);
  EXPECT_EQ(CountLevel(engine::LogLevel::Exception), 0);
}

TEST_F(MessagingTest, DeferredCallsWaitForGameTime) {
  auto* c = scene().CreateObject("o")->AddComponent<Counter>();
  c->InvokeRepeating("Tick", 0.02f, 0.04f);
  engine::Time::SetTimeScale(0.0f);
  Frames(10);
  EXPECT_EQ(c->ticks, 0);
  engine::Time::SetTimeScale(1.0f);
  // Six frames give 0.12 s, so the fourth call, due at 0.14, stays out.
  Frames(6);  // due at 0.02, 0.06 and 0.10 of game time
  EXPECT_EQ(c->ticks, 3);
}

// The trace is held by reference across every wait, so the caller's vector must outlive the
// sequence.
engine::Task Steps(std::vector<std::string>& trace, float seconds) {
  trace.push_back("first");
  co_await engine::WaitForSeconds(seconds);
  trace.push_back("after wait");
  co_await engine::NextFrame();
  trace.push_back("next frame");
  co_await engine::EndOfFrame();
  trace.push_back("end of frame");
}

TEST_F(MessagingTest, SequenceRunsItsFirstStepInsideTheStartingCall) {
  auto* c = scene().CreateObject("o")->AddComponent<Counter>();
  std::vector<std::string> trace;
  c->StartCoroutine(Steps(trace, 0.05f));
  EXPECT_EQ(trace, (std::vector<std::string>{"first"}));
  // 0.04 s is still short of the 0.05 s wait.
  Frames(2);
  EXPECT_EQ(trace.size(), 1u);
  Frames(1);  // 0.06 s of game time has passed
  EXPECT_EQ(trace.size(), 2u);
  // One frame brings two entries: the sequence resumes in it, then waits for the end of that same
  // frame.
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "after wait", "next frame", "end of frame"}));
}

TEST_F(MessagingTest, SequenceWaitStretchesWhileTimeIsStopped) {
  auto* c = scene().CreateObject("o")->AddComponent<Counter>();
  std::vector<std::string> trace;
  c->StartCoroutine(Steps(trace, 0.05f));
  engine::Time::SetTimeScale(0.0f);
  Frames(20);
  EXPECT_EQ(trace.size(), 1u);
  engine::Time::SetTimeScale(1.0f);
  Frames(3);
  EXPECT_GE(trace.size(), 2u);
}

TEST_F(MessagingTest, HidingTheObjectStopsItsSequences) {
  engine::GameObject* o = scene().CreateObject("o");
  auto* c = o->AddComponent<Counter>();
  std::vector<std::string> trace;
  c->StartCoroutine(Steps(trace, 0.02f));
  o->SetActive(false);
  Frames(5);
  o->SetActive(true);
  Frames(5);
  EXPECT_EQ(trace, (std::vector<std::string>{"first"}));
  // And a sequence cannot start on a hidden object.
  o->SetActive(false);
  // The id 0 means not started, and the unchanged trace shows that not even the first step ran.
  EXPECT_EQ(c->StartCoroutine(Steps(trace, 0.0f)), 0u);
  EXPECT_EQ(trace.size(), 1u);
}

engine::Task Failing() {
  // Waiting first makes the exception come out of a later frame and not out of StartCoroutine.
  co_await engine::NextFrame();
  throw std::logic_error("sequence broke");
}

TEST_F(MessagingTest, AnExceptionInsideASequenceIsLoggedOnce) {
  auto* c = scene().CreateObject("o")->AddComponent<Counter>();
  c->StartCoroutine(Failing());
  Frames(3);
  EXPECT_EQ(CountLevel(engine::LogLevel::Exception), 1);
}

}  // namespace
