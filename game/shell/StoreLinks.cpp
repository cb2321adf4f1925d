/*
 * Looks up a web address by its settings key and passes it to the system; the three public
 * operations differ only in the key.
 */
#include "game/shell/StoreLinks.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"

namespace {
void Open(const char* key) {
  const std::string url = engine::Settings::GetString(key, "");
  // An unset key reads as the empty default and ends in a warning that names the key, so a button
  // without an address does nothing else.
  if (url.empty()) {
    engine::Log::Warning(std::string("No web address is set for ") + key);
    return;
  }
  engine::Application::OpenURL(url);
}
}  // namespace

void StoreLinks::OpenStorePage() { Open("links.store"); }
void StoreLinks::OpenDeveloperPage() { Open("links.developer"); }
void StoreLinks::OpenPrivacyPage() { Open("links.privacy"); }

const engine::OperationTable& StoreLinks::Operations() const {
  static const engine::OperationTable table{
      {"OpenStorePage", &StoreLinks::OpenStorePage},
      {"OpenDeveloperPage", &StoreLinks::OpenDeveloperPage},
      {"OpenPrivacyPage", &StoreLinks::OpenPrivacyPage},
  };
  return table;
}
