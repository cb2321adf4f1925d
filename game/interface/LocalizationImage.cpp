/*
 * Keeps an image's sprite in step with the current language. Start applies the language once;
 * Update then compares it with the last one applied.
 */
#include "game/interface/LocalizationImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"
#include "game/interface/LocalizationManager.h"

void LocalizationImage::Choose() {
  auto* image = gameObject().GetComponent<engine::Image>();
  if (!image) return;
  if (key == LocalizationManager::chinese) image->sprite = zh;
  else if (key == LocalizationManager::english) image->sprite = en;
}

void LocalizationImage::Start() {
  key = LocalizationManager::GetInstance()->language;
  Choose();
}

void LocalizationImage::Update() {
  const std::string& language = LocalizationManager::GetInstance()->language;
  // The sprite is assigned only on a change, not every frame.
  if (key == language) return;
  key = language;
  Choose();
}
