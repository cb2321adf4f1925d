/*
 * Keeps the caption, the host bridge's Language and the stored preference in step. Start reads
 * only the bridge, while ChangeLanguage decides by the stored preference and writes the new
 * language to both.
 */
#include "game/shell/LanguageChange.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Ui.h"
#include "game/host/Constant.h"
#include "game/interface/LocalizationManager.h"

namespace {
constexpr const char* kChineseCaption = "中文";
constexpr const char* kEnglishCaption = "English";
}  // namespace

void LanguageChange::Start() {
  Constant* bridge = Constant::instance.Get();
  // Without a bridge, or with a Language other than chinese, the caption is the English one.
  bool chinese = bridge && bridge->Language == LocalizationManager::chinese;
  if (Language) Language->text = chinese ? kChineseCaption : kEnglishCaption;
}

void LanguageChange::ChangeLanguage() {
  // Nothing stored counts as chinese, so the first press then switches to English.
  std::string stored = engine::PlayerPrefs::GetString(LocalizationManager::mytextlang, LocalizationManager::chinese);
  std::string next;
  if (stored == LocalizationManager::chinese) {
    if (Language) Language->text = kEnglishCaption;
    next = LocalizationManager::english;
  } else {
    if (Language) Language->text = kChineseCaption;
    next = LocalizationManager::chinese;
  }
  if (Constant* bridge = Constant::instance.Get()) bridge->Language = next;
  engine::PlayerPrefs::SetString(LocalizationManager::mytextlang, next);
}

const engine::OperationTable& LanguageChange::Operations() const {
  static const engine::OperationTable table{
      {"ChangeLanguage", &LanguageChange::ChangeLanguage},
  };
  return table;
}
