#pragma once
// The app-wide reporter: mails every error that game code catches (with the name of the
// operation that caught it) and every exception that reaches the log, each with the device
// report. It also holds the app-wide click-sound source.

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

class StaticScript : public engine::Component {
 public:
  static constexpr const char* kSubject = "Gloopery -Brindlewick- Simulator Error";

  // The reporter every other component calls; none once its object is destroyed.
  static engine::Ref<StaticScript> _instance;

  // The click sound every sounding button plays.
  engine::Ref<engine::AudioSource> adSrc;
  // Whether this object has registered its log callback.
  bool isExceptionHandlingSetup = false;

  void Awake() override;
  void Start() override;
  // Plays the click sound (adSrc) from its start.
  void playSound();
  // What every sounding button handler calls: playSound on the app-wide instance, if any.
  static void PlayClick();
  void OnDestroy() override;
  const engine::OperationTable& Operations() const override;

  // For an error caught in `functionName`: mails the name, a line feed, the message, a line
  // feed and the device report.
  void SendExceptionMail(const std::string& message, const std::string& functionName);
  // Mails `body`, a line feed and the device report.
  void SendEmail(const std::string& body);
  // The log callback: only exception entries are mailed ("condition", line feed, stack trace).
  void HandleException(const std::string& condition, const std::string& stackTrace, engine::LogLevel type);
  // Registers HandleException with the log once per object; the newest registration replaces
  // any other reporter's, so one reporter listens at a time. The registration stays when its
  // reporter is destroyed with its scene: until the next scene's reporter takes over, errors
  // go to that one once it is awake, and before that straight to the mail.
  void SetupExceptionHandling();
  // Listens from the start of a run, before the first scene's reporter exists.
  static void ListenBeforeAnyReporter();
  // Hands one mail to the mail worker at once (the frame never waits for the network), then
  // waits a frame. "success" is logged when the server took the mail.
  engine::Task Sending(std::string body);

  // What catching code calls: through the registered reporter, or, with none, the log only.
  // Either way the error is logged as a plain error line.
  static void ReportCaught(const std::string& message, const std::string& functionName);

 private:
  void Dispatch(std::string body);
};
