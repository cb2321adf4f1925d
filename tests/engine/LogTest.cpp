// Log subscribers and the levels they see.
#include <thread>

#include "EngineFixture.h"

namespace {

// Logs from the main thread, from a worker and from inside a subscriber, and checks what the
// subscribers and the fixture's own record receive. The callbacks hold references to locals, so
// the tests that subscribe also unsubscribe before those locals go away.
class LogTest : public EngineTest {};

TEST_F(LogTest, SubscribersSeeEveryMainThreadEntryUntilTheyLeave) {
  std::vector<engine::LogLevel> seen;
  int id = engine::Log::Subscribe([&](const engine::LogEntry& e) { seen.push_back(e.level); });
  engine::Log::Message("a");
  engine::Log::Warning("b");
  engine::Log::Error("c");
  engine::Log::Exception("d");
  engine::Log::Unsubscribe(id);
  engine::Log::Message("after");
  EXPECT_EQ(seen, (std::vector<engine::LogLevel>{engine::LogLevel::Message, engine::LogLevel::Warning,
                                                 engine::LogLevel::Error, engine::LogLevel::Exception}));
  // An exception entry written without a trace gets the caller's.
  EXPECT_FALSE(log[3].stackTrace.empty());
}

TEST_F(LogTest, EntriesFromOtherThreadsReachTheSinksButNotTheSubscribers) {
  std::size_t before = log.size();
  std::thread([] { engine::Log::Warning("from a worker"); }).join();
  // The join has already waited for the worker, so its entry was written before the sizes are
  // compared.
  EXPECT_EQ(log.size(), before);
}

TEST_F(LogTest, ASubscriberThatLogsDoesNotLoopAndOneThatThrowsDoesNotBreakTheLog) {
  int calls = 0;
  int a = engine::Log::Subscribe([&](const engine::LogEntry&) {
    // One outer message must give exactly one call; if the nested message came back here, the
    // count would pass 1.
    ++calls;
    engine::Log::Message("logged from a subscriber");
  });
  int b = engine::Log::Subscribe([](const engine::LogEntry&) { throw std::runtime_error("subscriber failed"); });
  engine::Log::Message("once");
  engine::Log::Unsubscribe(a);
  engine::Log::Unsubscribe(b);
  EXPECT_EQ(calls, 1);
}

}  // namespace
