#pragma once
// The two-language string table of the whole process, read once from the text resource
// "lang": one entry a line, "key=Chinese text=English text". The language follows the
// preference "lang" at every access.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class LocalizationManager {
 public:
  static constexpr const char* chinese = "zh";
  static constexpr const char* english = "en";
  static constexpr const char* mytextlang = "lang";

  std::string language = chinese;
  std::map<std::string, std::string, std::less<>> dic1;  // key -> Chinese
  std::map<std::string, std::string, std::less<>> dic2;  // key -> English

  // The table, built on first access; every access takes the language from "lang".
  static LocalizationManager* GetInstance();

  void setLang(const std::string& lan);
  // The text of `key` in the current language ("zh" reads Chinese, anything else English);
  // none when the key is not in the table.
  std::optional<std::string> GetValue(std::string_view key) const;
  // The same without a copy (for a label read every frame): null when the key is missing.
  const std::string* Find(std::string_view key) const;
  // The same through the instance, for code that builds a text once: empty when missing.
  static std::string Text(std::string_view key);

  // Fills dic1 and dic2 from the resource text. A text that breaks the format (a line with
  // fewer than three fields, a repeated key) is refused as a whole: the maps stay empty and
  // *error names the line.
  bool Parse(std::string_view text, std::string* error);

  // The host bridge's language ("en" or "zh"), asked once when no language is stored yet;
  // the bridge fills it when it wakes. Empty (or answering "") reads as Chinese.
  static std::function<std::string()> bridgeLanguage;

  // Drops the table so the next access builds it again (tests).
  static void ResetForTests();

 private:
  static std::unique_ptr<LocalizationManager>& Slot();
};
