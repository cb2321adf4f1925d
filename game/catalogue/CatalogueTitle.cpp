#include "game/catalogue/CatalogueTitle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"
#include "game/catalogue/SelectionScrollView.h"
#include "game/interface/LocalizationManager.h"

std::string CatalogueTitle::KeyOf(const std::string& title) {
  if (title == SelectionScrollView::kCreatedTitle) return "catalogue_created";
  const std::string suffix = SelectionScrollView::kTitleSuffix;
  if (title.size() <= suffix.size() || title.compare(title.size() - suffix.size(), suffix.size(), suffix) != 0)
    return {};
  return "catalogue_" + title.substr(0, title.size() - suffix.size());
}

void CatalogueTitle::Update() {
  auto* label = gameObject().GetComponent<engine::Text>();
  if (!label) return;
  // A text this label did not put there is a new title from the list.
  if (label->text != shown_) {
    title_ = label->text;
    key_ = KeyOf(title_);
  }
  // Looked up every frame, as the language may change at any time; copied only on a change.
  const std::string* text = &title_;
  if (!key_.empty())
    if (const std::string* value = LocalizationManager::GetInstance()->Find(key_)) text = value;
  if (label->text != *text) label->text = *text;
  if (shown_ != *text) shown_ = *text;
}
