// When deferred calls and timed sequences run: the frame they are due in, never one early
// or one late, whatever the step and wherever in the frame they were asked for.
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "EngineFixture.h"

namespace {

// Notes the frame of each thing it was asked to note.
class FrameNotes : public engine::Component {
 public:
  std::function<void(FrameNotes&)> onStart;
  std::function<void(FrameNotes&)> onUpdate;
  std::vector<std::pair<std::string, std::int64_t>> notes;

  void Note(const std::string& what) { notes.emplace_back(what, engine::Time::frameCount()); }
  void Called() { Note("call"); }
  void Start() override {
    if (onStart) onStart(*this);
  }
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
  const engine::OperationTable& Operations() const override {
    static const engine::OperationTable table{{"Called", &FrameNotes::Called}};
    return table;
  }
  // Frames at which `what` was noted.
  std::vector<std::int64_t> FramesOf(const std::string& what) const {
    std::vector<std::int64_t> out;
    for (const auto& [w, frame] : notes)
      if (w == what) out.push_back(frame);
    return out;
  }
};

engine::Task WaitThenNote(FrameNotes& self, engine::WaitAwaiter wait, std::string what) {
  self.Note("started");
  co_await wait;
  self.Note(what);
}

engine::Task NoteEverySecond(FrameNotes& self, int times) {
  for (int i = 0; i < times; ++i) {
    co_await engine::WaitForSeconds(1.0f);
    self.Note("second");
  }
}

class SchedulerTest : public EngineTest {
 protected:
  FrameNotes& Notes() { return *scene().CreateObject("notes")->AddComponent<FrameNotes>(); }
};

struct StepCase {
  const char* name;
  double step;
  std::int64_t framesInASecond;
};

// A second of game time is exactly as many frames as the step makes it, for a wait, a
// deferred call and a repeating call alike, and sixty seconds are sixty times as many.
TEST_F(SchedulerTest, ASecondIsExactlyTheFramesThatMakeIt) {
  const StepCase cases[] = {
      {"1/60", 1.0 / 60.0, 60},
      {"1/30", 1.0 / 30.0, 30},
      {"0.02", 0.02, 50},
      {"1/144", 1.0 / 144.0, 144},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime::Get().ResetForTests();
    engine::Runtime::Get().SetFixedStep(c.step);
    FrameNotes& notes = Notes();
    notes.onStart = [](FrameNotes& self) {
      self.Note("start");
      self.StartCoroutine(WaitThenNote(self, engine::WaitForSeconds(1.0f), "waited"));
      self.StartCoroutine(NoteEverySecond(self, 60));
      self.Invoke("Called", 1.0f);
      self.InvokeRepeating("Called", 1.0f, 1.0f);
    };
    Frames(static_cast<int>(60 * c.framesInASecond + 2));
    const std::int64_t start = notes.FramesOf("start").at(0);
    EXPECT_EQ(notes.FramesOf("waited"), std::vector<std::int64_t>{start + c.framesInASecond});
    const auto seconds = notes.FramesOf("second");
    ASSERT_EQ(seconds.size(), 60u);
    EXPECT_EQ(seconds.front(), start + c.framesInASecond);
    EXPECT_EQ(seconds.back(), start + 60 * c.framesInASecond);
    const auto calls = notes.FramesOf("call");
    ASSERT_GE(calls.size(), 61u);
    // The one-off call and the first repeat fall in the same frame; then one a second.
    EXPECT_EQ(calls[0], start + c.framesInASecond);
    EXPECT_EQ(calls[1], start + c.framesInASecond);
    EXPECT_EQ(calls[60], start + 60 * c.framesInASecond);
  }
}

// A repeating call falls due a whole period after the last due time, not after the frame that
// ran it: with 0.3 s frames a call every second runs in the first frame at or past each
// second (1.2, 2.1, 3.0, 4.2... s after it was asked for), never drifting later.
TEST_F(SchedulerTest, ARepeatKeepsItsPeriodWhenTheStepDoesNotDivideIt) {
  engine::Runtime::Get().SetFixedStep(0.3);
  FrameNotes& notes = Notes();
  notes.onStart = [](FrameNotes& self) {
    self.Note("start");
    self.InvokeRepeating("Called", 1.0f, 1.0f);
  };
  Frames(41);
  const std::int64_t start = notes.FramesOf("start").at(0);
  std::vector<std::int64_t> after;
  for (const std::int64_t frame : notes.FramesOf("call")) after.push_back(frame - start);
  EXPECT_EQ(after, (std::vector<std::int64_t>{4, 7, 10, 14, 17, 20, 24, 27, 30, 34, 37, 40}));
}

struct AskedFrom {
  const char* where;
  // Asks for the call or the sequence from somewhere in a frame.
  std::function<void(SchedulerTest&, FrameNotes&, std::function<void(FrameNotes&)>)> ask;
};

const AskedFrom kPlacesInAFrame[] = {
    {"Start", [](SchedulerTest&, FrameNotes& n, auto ask) { n.onStart = ask; }},
    {"Update",
     [](SchedulerTest&, FrameNotes& n, auto ask) {
       n.onUpdate = [ask, asked = false](FrameNotes& self) mutable {
         if (!std::exchange(asked, true)) ask(self);
       };
     }},
    {"a frame-start hook",
     [](SchedulerTest&, FrameNotes& n, auto ask) {
       engine::Ref<FrameNotes> self(&n);
       auto id = std::make_shared<int>(0);
       *id = engine::Runtime::Get().AddFrameStartHook([self, ask, id] {
         engine::Runtime::Get().RemoveHook(*id);
         if (FrameNotes* s = self.Get()) ask(*s);
       });
     }},
};

// A call due now (a delay of 0) runs in the frame that asked for it, later in that frame.
TEST_F(SchedulerTest, ACallDueNowRunsInTheFrameThatAskedForIt) {
  for (const AskedFrom& place : kPlacesInAFrame) {
    SCOPED_TRACE(place.where);
    engine::Runtime::Get().ResetForTests();
    engine::Runtime::Get().SetFixedStep(0.02);
    FrameNotes& notes = Notes();
    place.ask(*this, notes, [](FrameNotes& self) {
      self.Note("asked");
      self.Invoke("Called", 0.0f);
    });
    Frames(3);
    ASSERT_EQ(notes.FramesOf("asked").size(), 1u);
    EXPECT_EQ(notes.FramesOf("call"), notes.FramesOf("asked"));
  }
}

// A sequence started inside a frame never resumes in that frame: "the next frame" and a
// wait of no time are both the frame after.
TEST_F(SchedulerTest, ASequenceStartedInsideAFrameResumesInTheNextOne) {
  const std::pair<const char*, engine::WaitAwaiter> waits[] = {
      {"next frame", engine::NextFrame()},
      {"no time", engine::WaitForSeconds(0.0f)},
  };
  for (const AskedFrom& place : kPlacesInAFrame)
    for (const auto& [waitName, wait] : waits) {
      SCOPED_TRACE(std::string(place.where) + ", waiting for " + waitName);
      engine::Runtime::Get().ResetForTests();
      engine::Runtime::Get().SetFixedStep(0.02);
      FrameNotes& notes = Notes();
      place.ask(*this, notes, [wait](FrameNotes& self) { self.StartCoroutine(WaitThenNote(self, wait, "resumed")); });
      Frames(4);
      const auto started = notes.FramesOf("started");
      ASSERT_EQ(started.size(), 1u);
      EXPECT_EQ(notes.FramesOf("resumed"), std::vector<std::int64_t>{started[0] + 1});
    }
}

// The same wait started between frames: its next frame is the first one run.
TEST_F(SchedulerTest, ASequenceStartedBetweenFramesResumesInTheFirstFrame) {
  FrameNotes& notes = Notes();
  notes.StartCoroutine(WaitThenNote(notes, engine::NextFrame(), "resumed"));
  Frames(2);
  EXPECT_EQ(notes.FramesOf("resumed"), std::vector<std::int64_t>{1});
}

// The frame runs its phases in the documented order.
TEST_F(SchedulerTest, OneFrameRunsItsPhasesInOrder) {
  std::vector<std::string> order;
  class Phases : public engine::Component {
   public:
    std::vector<std::string>* order = nullptr;
    void Start() override {
      order->push_back("Start");
      Invoke("Called", 0.0f);
      StartCoroutine(Sequence(*this));
    }
    void Update() override { order->push_back("Update"); }
    void OnDestroy() override { order->push_back("OnDestroy"); }
    void Called() { order->push_back("deferred call"); }
    const engine::OperationTable& Operations() const override {
      static const engine::OperationTable table{{"Called", &Phases::Called}};
      return table;
    }
    static engine::Task Sequence(Phases& self) {
      co_await engine::EndOfFrame();
      self.order->push_back("end-of-frame sequence");
      engine::Destroy(&self);
    }
  };
  engine::SceneManager::AddToBuildList("next", [&order](engine::Scene&) { order.push_back("scene switch"); });
  scene().CreateObject("phases")->AddComponent<Phases>()->order = &order;
  auto& runtime = engine::Runtime::Get();
  runtime.AddFrameStartHook([&order] { order.push_back("frame-start hook"); });
  runtime.AddEndOfFrameHook([&order] {
    order.push_back("end-of-frame hook");
    engine::SceneManager::LoadScene("next");
  });
  runtime.AddFrameDoneHook([&order] {
    order.push_back("frame-done hook in " + engine::SceneManager::GetActiveScene().name());
  });
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"frame-start hook", "Start", "Update", "deferred call",
                                             "end-of-frame sequence", "end-of-frame hook", "OnDestroy",
                                             "scene switch", "frame-done hook in next"}));
}

}  // namespace
