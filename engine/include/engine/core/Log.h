#pragma once
// The log: every entry has a level, a text and, for exceptions, the stack trace of the throw.
// Subscribers receive the entries made on the main thread; sinks (standard error, the log
// file) receive every entry of every thread.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Message, Warning, Error, Exception, Assertion };

// "Message", "Warning", ... as printed on each log line.
std::string_view LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level = LogLevel::Message;
  std::string text;
  std::string stackTrace;
};

using LogSubscriber = std::function<void(const LogEntry&)>;

class Log {
 public:
  static void Message(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Assertion(std::string_view text);
  // An exception entry; stackTrace empty means "take the current stack".
  static void Exception(std::string_view text, std::string stackTrace = {});
  static void Write(LogLevel level, std::string_view text, std::string stackTrace = {});

  // Subscribers are called on the main thread, in subscription order. Returns an id for
  // Unsubscribe. A subscriber that logs from inside its call does not receive that entry.
  static int Subscribe(LogSubscriber subscriber);
  static void Unsubscribe(int id);

  // Sinks get a formatted line per entry ("[Level] text", then the stack trace lines).
  static void SetStderrEnabled(bool enabled);
  // Also append every entry to this file; empty closes it. Returns false if it cannot open.
  static bool SetLogFile(const std::string& path);

  // The thread that runs the frame loop; set by the runtime.
  static void MarkMainThread();
  static bool OnMainThread();

  // A readable stack trace of the caller (demangled, one frame per line).
  static std::string CurrentStackTrace(int skipFrames = 1);
};

// The stack trace recorded at the most recent throw on this thread (empty if none).
std::string LastThrowStackTrace();

// "TypeName: what()" for the exception being handled; call only inside a catch block.
std::string DescribeCurrentException();

}  // namespace engine
