// The example settings file documents what the game reads, with values of the right types.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Mail.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/Settings.h"
#include "game/host/HostFacts.h"
#include "scenes/BuildList.h"
#include "scenes/GameStart.h"
#include "support/TempFolder.h"

namespace {

const std::string kExample = std::string(GLOOPERY_SOURCE_DIR) + "/docs/settings.example.toml";

// Every key the example names, set or shown commented out ("# password = ..."), with its table.
std::set<std::string> DocumentedKeys() {
  // Turns the file into dotted names line by line: "host" under [mail] becomes "mail.host", while
  // a key above the first header stays bare. Being a set, it keeps a key once even if it is both
  // set and shown commented out.
  std::ifstream in(kExample);
  std::set<std::string> keys;
  std::string line;
  std::string table;
  // No leading # is allowed here, so a commented-out header leaves the current table unchanged.
  const std::regex header(R"(^\s*\[([A-Za-z0-9_.]+)\])");
  // One # may precede the name, and only blanks may stand between name and "=". So "# password =
  // x" yields "password", but "# the password = x" yields nothing.
  const std::regex entry(R"(^\s*#?\s*([A-Za-z0-9_]+)\s*=)");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, header)) {
      table = m[1];
    } else if (std::regex_search(line, m, entry)) {
      keys.insert(table.empty() ? m[1].str() : table + "." + m[1].str());
    }
  }
  return keys;
}

TEST(SettingsExample, EveryKeyTheGameReadsIsDocumentedAndTheDocumentedValuesReadCleanly) {
  engine::Runtime::Get().ResetForTests();
  engine::Settings::Clear();
  std::vector<engine::LogEntry> complaints;
  // Subscribed before the load, so complaints from parsing the file count as well as those from
  // later reads.
  const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) {
    if (e.level != engine::LogLevel::Message) complaints.push_back(e);
  });
  ASSERT_TRUE(engine::Settings::Load(kExample));
  // The host's other keys are read only when it is switched on.
  engine::Settings::Set("host.enabled", "true");

  const TempFolder data;
  engine::Application::SetPersistentDataPath(data.path());
  scenes::RegisterBuildList();
  std::string error;
  ASSERT_TRUE(scenes::StartGameServices({.hostFacts = "", .developmentStart = true}, &error)) << error;
  engine::SceneManager::LoadSceneNow("lab");
  engine::Runtime::Get().Step();
  engine::Runtime::Get().Step();
  engine::MailAccount::FromSettings();  // read when a report goes out
  engine::Log::Unsubscribe(id);
  // Closed while the temporary folder still exists; `data` goes only at the end of the test.
  engine::PlayerPrefs::Close();
  engine::Runtime::Get().ResetForTests();

  const std::set<std::string> documented = DocumentedKeys();
  const std::vector<std::string> asked = engine::Settings::KeysAskedFor();
  // The check runs one way: a documented key that nothing asks for passes.
  for (const std::string& key : asked) EXPECT_TRUE(documented.count(key)) << key << " is read but not documented";
  // These four guard the loop above, which would pass without testing anything if few or no keys
  // had been asked for.
  for (const char* key : {"mail.host", "host.video_seconds", "ads.reelio.key", "ads.reelio.placement"})
    EXPECT_NE(std::find(asked.begin(), asked.end(), key), asked.end()) << key << " was never read";
  for (const auto& e : complaints) ADD_FAILURE() << "reading the example complained: " << e.text;
  engine::Settings::Clear();
}

}  // namespace
