/*
 * Turns a message into one entry, writes it to stderr and the log file, then hands it to the
 * subscribers. The level functions all end in Write, which may run on several threads: a mutex
 * covers the sinks, while delivery to subscribers happens on the main thread alone. The helpers at
 * the end describe the exception being handled, for callers that log it.
 */
#include "engine/core/Log.h"

#include "core/ThrowTrace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;  // guards the sinks; subscribers are main-thread only
  bool stderrEnabled = true;
  std::ofstream file;
  std::vector<std::pair<int, LogSubscriber>> subscribers;
  int nextId = 1;
  bool delivering = false;
  // The thread that first touches the log counts as the main one until MarkMainThread names
  // another.
  std::thread::id mainThread = std::this_thread::get_id();
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging works during exit
  return *state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Message: return "Message";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
    case LogLevel::Assertion: return "Assertion";
  }
  // Reached by a value outside the enumerators.
  return "Message";
}

void Log::Message(std::string_view text) { Write(LogLevel::Message, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Assertion(std::string_view text) { Write(LogLevel::Assertion, text); }
void Log::Exception(std::string_view text, std::string stackTrace) {
  // The 2 leaves out CurrentStackTrace and this function, so the trace starts at whoever called
  // Exception.
  if (stackTrace.empty()) stackTrace = CurrentStackTrace(2);
  Write(LogLevel::Exception, text, std::move(stackTrace));
}

void Log::Write(LogLevel level, std::string_view text, std::string stackTrace) {
  LogState& s = State();
  LogEntry entry{level, std::string(text), std::move(stackTrace)};
  {
    // Released before the subscribers run: one of them may log, and locking this mutex twice on a
    // thread would deadlock.
    std::lock_guard lock(s.mutex);
    // Built whole and written in one go, so lines from different threads don't mix.
    std::string line = "[";
    line += LogLevelName(level);
    line += "] ";
    line += entry.text;
    line += '\n';
    if (!entry.stackTrace.empty()) {
      line += entry.stackTrace;
      if (line.back() != '\n') line += '\n';
    }
    if (s.stderrEnabled) std::fwrite(line.data(), 1, line.size(), stderr);
    if (s.file.is_open()) {
      s.file << line;
      // Flushed per entry, so that the last lines are in the file even if the process dies right
      // after.
      s.file.flush();
    }
  }
  // A message logged by a subscriber reaches the sinks but isn't delivered, which would otherwise
  // recurse without end. The thread is tested first, so other threads don't read the flag.
  if (!OnMainThread() || s.delivering) return;
  s.delivering = true;
  // A copy: a subscriber may subscribe or unsubscribe from inside its call.
  auto subscribers = s.subscribers;
  for (auto& [id, fn] : subscribers) {
    try {
      fn(entry);
    } catch (...) {
      // A subscriber that throws must not take the log down with it.
    }
  }
  s.delivering = false;
}

int Log::Subscribe(LogSubscriber subscriber) {
  LogState& s = State();
  int id = s.nextId++;
  s.subscribers.emplace_back(id, std::move(subscriber));
  return id;
}

void Log::Unsubscribe(int id) {
  auto& subs = State().subscribers;
  // Called during a delivery, this takes effect from the next entry, as the current one walks its
  // copy.
  std::erase_if(subs, [id](const auto& p) { return p.first == id; });
}

void Log::SetStderrEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().stderrEnabled = enabled;
}

bool Log::SetLogFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  // An empty path turns file logging off and counts as success. The previous file is closed by
  // now, so a failed open leaves no file sink.
  if (path.empty()) return true;
  s.file.open(path, std::ios::out | std::ios::app);
  return s.file.is_open();
}

void Log::MarkMainThread() { State().mainThread = std::this_thread::get_id(); }
bool Log::OnMainThread() { return std::this_thread::get_id() == State().mainThread; }

// One more frame is skipped for this function itself.
std::string Log::CurrentStackTrace(int skipFrames) { return internal::StackTraceHere(skipFrames + 1); }

std::string LastThrowStackTrace() { return internal::ThrowStackTrace(); }

// Call it from inside a catch block: the bare throw ends the program when no exception is being
// handled. A runtime_error saying "disk full" gives "std::runtime_error: disk full".
std::string DescribeCurrentException() {
  std::string type = internal::CurrentExceptionType();
  if (type.empty()) type = "Exception";
  try {
    throw;
  } catch (const std::exception& e) {
    return type + ": " + e.what();
  } catch (...) {
    return type;
  }
}

}  // namespace engine

