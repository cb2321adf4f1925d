/*
 * Delivers ad event texts to a scene object found by name, either at once or through the main
 * thread's queue. Script marks in the log take the queued path: the subscription cuts the mark
 * into object and text and passes both to SendEvent, which ends in DeliverNow.
 */
#include "game/host/DevelopmentAdKit.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/script/Script.h"

namespace {
// The log line of the script step "mark adevent <object> <event text>".
const std::string kMarkPrefix = std::string(engine::InputScript::kMarkLogPrefix) + "adevent ";
}

int DevelopmentAdKit::DeliverNow(std::string_view objectName, const std::string& eventText, bool warnIfMissing) {
  engine::GameObject* target = engine::GameObject::Find(objectName, false);
  if (!target) {
    if (warnIfMissing)
      engine::Log::Warning(fmt::format("ad kit: no object \"{}\" receives the event \"{}\"", objectName, eventText));
    return 0;
  }
  return target->SendMessage("onAdMarinaEventReceived", eventText);
}

void DevelopmentAdKit::SendEvent(std::string objectName, std::string eventText, bool warnIfMissing) {
  // The lambda owns both strings because it runs after this call has returned; the object is
  // looked up only then.
  engine::Runtime::Get().PostToMainThread(
      [objectName = std::move(objectName), eventText = std::move(eventText), warnIfMissing] {
        DeliverNow(objectName, eventText, warnIfMissing);
      });
}

bool DevelopmentAdKit::InstallScriptMarks() {
  // The static initializer subscribes on the first call only, so repeated installs do not deliver
  // a mark twice.
  static const int subscription = engine::Log::Subscribe([](const engine::LogEntry& entry) {
    if (entry.level != engine::LogLevel::Message) return;
    std::string_view text = entry.text;
    if (text.substr(0, kMarkPrefix.size()) != kMarkPrefix) return;
    text.remove_prefix(kMarkPrefix.size());
    std::size_t space = text.find(' ');
    // Both parts must be non-empty. "AdMarina VIDEOBEGAN" splits at index 8, and further spaces
    // stay in the event text.
    if (space == std::string_view::npos || space == 0 || space + 1 >= text.size()) {
      engine::Log::Warning("ad kit: a script mark reads \"mark adevent <object> <event text>\"");
      return;
    }
    SendEvent(std::string(text.substr(0, space)), std::string(text.substr(space + 1)));
  });
  return subscription >= 0;
}
