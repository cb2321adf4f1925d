#include "game/diagnostics/StaticScript.h"

#include <fmt/format.h>

#include "engine/platform/Mail.h"
#include "game/diagnostics/DeviceReport.h"

engine::Ref<StaticScript> StaticScript::_instance;

namespace {
// The one log subscription of all reporters. It outlives the reporter that made it, so the
// errors of a scene switch (the old scene's destruction, every Awake of the new scene, the
// Starts before its reporter's) are still mailed, until the next reporter takes over.
int listenerId = 0;

void Listen(engine::Ref<StaticScript> reporter) {
  if (listenerId != 0) engine::Log::Unsubscribe(listenerId);
  listenerId = engine::Log::Subscribe([reporter](const engine::LogEntry& entry) {
    if (StaticScript* self = reporter.Get()) {
      self->HandleException(entry.text, entry.stackTrace, entry.level);
    } else if (StaticScript* next = StaticScript::_instance.Get()) {
      next->HandleException(entry.text, entry.stackTrace, entry.level);  // awake, not started yet
    } else if (entry.level == engine::LogLevel::Exception) {
      // Between two reporters: the report goes out all the same, straight to the mail worker.
      engine::Mail::Send(engine::MailAccount::FromSettings(),
                         {StaticScript::kSubject, entry.text + "\n" + entry.stackTrace + "\n" + BuildDeviceReport()},
                         [](const engine::MailResult& r) {
                           if (r.sent) engine::Log::Message("success");
                         });
    }
  });
}
}  // namespace

void StaticScript::Awake() {
  if (!_instance || _instance.Get() == this) _instance = this;
}

void StaticScript::Start() {
  isExceptionHandlingSetup = false;
  SetupExceptionHandling();
}

void StaticScript::OnDestroy() {}

void StaticScript::ListenBeforeAnyReporter() {
  if (listenerId == 0) Listen({});
}

const engine::OperationTable& StaticScript::Operations() const {
  static const engine::OperationTable table{
      {"SendEmail", &StaticScript::SendEmail},
      {"SetupExceptionHandling", &StaticScript::SetupExceptionHandling},
      {"playSound", &StaticScript::playSound},
  };
  return table;
}

void StaticScript::playSound() {
  if (engine::AudioSource* click = adSrc.Get()) click->Play();
}

void StaticScript::PlayClick() {
  if (StaticScript* script = _instance.Get()) script->playSound();
}

void StaticScript::SetupExceptionHandling() {
  if (isExceptionHandlingSetup) return;
  isExceptionHandlingSetup = true;
  Listen(engine::Ref<StaticScript>(this));
}

void StaticScript::HandleException(const std::string& condition, const std::string& stackTrace, engine::LogLevel type) {
  if (type != engine::LogLevel::Exception) return;
  SendEmail(condition + "\n" + stackTrace);
}

void StaticScript::SendEmail(const std::string& body) { Dispatch(body + "\n" + BuildDeviceReport()); }

void StaticScript::SendExceptionMail(const std::string& message, const std::string& functionName) {
  Dispatch(functionName + "\n" + message + "\n" + BuildDeviceReport());
}

void StaticScript::Dispatch(std::string body) {
  if (gameObject().activeInHierarchy()) {
    StartCoroutine(Sending(std::move(body)));
  } else {
    // A hidden reporter cannot run a sequence; the report still goes out.
    engine::Mail::Send(engine::MailAccount::FromSettings(), {kSubject, std::move(body)}, [](const engine::MailResult& r) {
      if (r.sent) engine::Log::Message("success");
    });
  }
}

engine::Task StaticScript::Sending(std::string body) {
  engine::Mail::Send(engine::MailAccount::FromSettings(), {kSubject, std::move(body)}, [](const engine::MailResult& r) {
    if (r.sent) engine::Log::Message("success");
  });
  co_await engine::NextFrame();
}

void StaticScript::ReportCaught(const std::string& message, const std::string& functionName) {
  engine::Log::Error(fmt::format("{}: {}", functionName, message));
  if (StaticScript* reporter = _instance.Get()) reporter->SendExceptionMail(message, functionName);
}
