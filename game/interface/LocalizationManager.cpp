/*
 * Loads a two-language string table and answers look-ups by key. GetInstance builds the single
 * instance on first use, parses the resource and settles the language preference; on every call it
 * also copies that preference into the instance. Find picks the map for the current language, and
 * GetValue and Text build on it. A language assigned directly to the field therefore lasts only
 * until the next GetInstance, while setLang also stores it.
 */
#include "game/interface/LocalizationManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/assets/Resources.h"

std::function<std::string()> LocalizationManager::bridgeLanguage;

namespace {

// Lines in messages are shown shortened: a broken resource can hold anything.
std::string Excerpt(std::string_view line) {
  constexpr std::size_t kMax = 60;
  std::string shown(line.substr(0, kMax));
  // A carriage return would upset the layout of a one-line log message.
  for (char& c : shown)
    if (c == '\r') c = ' ';
  return line.size() > kMax ? shown + "..." : shown;
}

}  // namespace

std::unique_ptr<LocalizationManager>& LocalizationManager::Slot() {
  static std::unique_ptr<LocalizationManager> instance;
  return instance;
}

void LocalizationManager::ResetForTests() { Slot().reset(); }

bool LocalizationManager::Parse(std::string_view text, std::string* error) {
  // Filled locally and moved into the members only after the last line passes, so a refused text
  // changes neither map.
  std::map<std::string, std::string, std::less<>> chineseTexts;
  std::map<std::string, std::string, std::less<>> englishTexts;
  // Remembers where each key first stood, so that a repeat can be reported with both line numbers.
  std::map<std::string, int, std::less<>> lineOfKey;
  int lineNumber = 0;
  std::size_t start = 0;
  for (;;) {
    ++lineNumber;
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string_view fields[3];
    int count = 0;
    std::size_t fieldStart = 0;
    // Takes at most three fields: "a=b=c=d" gives a, b and c, and d is ignored; "a=b" ends with
    // count 2 and is refused. An empty field still counts, so "a==c" is accepted with an empty
    // Chinese text.
    for (; count < 3; ++count) {
      std::size_t eq = line.find('=', fieldStart);
      fields[count] = line.substr(fieldStart, eq == std::string_view::npos ? std::string_view::npos : eq - fieldStart);
      if (eq == std::string_view::npos) {
        // The break skips the loop's own increment; without this one, a line of exactly three
        // fields would count as two and be refused.
        ++count;
        break;
      }
      fieldStart = eq + 1;
    }
    if (count < 3) {
      if (error)
        *error = line.empty() ? fmt::format("line {} is empty (the table has no blank lines and no line feed at its end)",
                                            lineNumber)
                              : fmt::format("line {} has fewer than three '='-separated fields: \"{}\"", lineNumber,
                                            Excerpt(line));
      return false;
    }
    // The English field ends at the next '=' (later fields are ignored) or at the line's end.
    std::string key(fields[0]);
    if (auto seen = lineOfKey.find(key); seen != lineOfKey.end()) {
      if (error) *error = fmt::format("line {} repeats the key \"{}\" of line {}", lineNumber, Excerpt(key), seen->second);
      return false;
    }
    lineOfKey.emplace(key, lineNumber);
    chineseTexts.emplace(key, std::string(fields[1]));
    // The key is moved only here, at its last use; the two insertions above still need it.
    englishTexts.emplace(std::move(key), std::string(fields[2]));
    // Tested after the line is stored, because the last line has no line feed.
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  dic1 = std::move(chineseTexts);
  dic2 = std::move(englishTexts);
  return true;
}

LocalizationManager* LocalizationManager::GetInstance() {
  std::unique_ptr<LocalizationManager>& slot = Slot();
  if (!slot) {
    auto made = std::make_unique<LocalizationManager>();
    made->language = chinese;
    std::optional<std::string> text = engine::Resources::LoadText(mytextlang);
    std::string error;
    if (!text) {
      engine::Log::Error("The string table \"lang\" is missing: every text is left empty");
    } else if (!made->Parse(*text, &error)) {
      engine::Log::Error(fmt::format("The string table \"lang\" is refused: {}; every text is left empty", error));
    }
    // The table is kept even when refused: it is read only once per run, and an empty table
    // gives no text instead of failing every frame.
    if (!engine::PlayerPrefs::HasKey(mytextlang)) {
      // Only an exact "en" selects English: any other answer, or none, stores "zh".
      std::string hostLanguage = bridgeLanguage ? bridgeLanguage() : std::string();
      engine::PlayerPrefs::SetString(mytextlang, hostLanguage == english ? english : chinese);
    }
    slot = std::move(made);
    slot->setLang(engine::PlayerPrefs::GetString(mytextlang, ""));
  }
  // Reading the preference again on each access picks up a language that other code has stored.
  // The pointer returned below belongs to the slot and is valid until ResetForTests.
  slot->setLang(engine::PlayerPrefs::GetString(mytextlang, ""));
  return slot.get();
}

void LocalizationManager::setLang(const std::string& lan) {
  language = lan;
  // Every access sets the language again: write only a change, so that reading a label's
  // text each frame does not make the store commit each frame.
  if (!engine::PlayerPrefs::HasKey(mytextlang) || engine::PlayerPrefs::GetString(mytextlang, "") != lan)
    engine::PlayerPrefs::SetString(mytextlang, lan);
}

const std::string* LocalizationManager::Find(std::string_view key) const {
  const auto& table = language == chinese ? dic1 : dic2;
  // The maps' transparent comparator lets a string_view be looked up without building a string.
  auto found = table.find(key);
  // The pointer leads into the map, so it must not be kept across a successful Parse or
  // ResetForTests.
  return found == table.end() ? nullptr : &found->second;
}

std::optional<std::string> LocalizationManager::GetValue(std::string_view key) const {
  // Copies the text, so the result stays valid whatever happens to the table.
  if (const std::string* text = Find(key)) return *text;
  return std::nullopt;
}

std::string LocalizationManager::Text(std::string_view key) { return GetInstance()->GetValue(key).value_or(""); }
