/*
 * Compares the stored coin total with the last one seen at each Update and shows a rise as a
 * short-lived child label. Two tweens of equal length move and fade the label, and the end of the
 * fade destroys it.
 */
#include "game/play/CoinGainPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Ui.h"
#include "game/data/PrefKeys.h"

namespace {
std::int64_t StoredCoins() { return prefs::Get(prefs::kCoins); }
}  // namespace

// Coins already stored are the baseline, so opening the scene shows no gain.
void CoinGainPopup::Start() { shownTotal_ = StoredCoins(); }

void CoinGainPopup::Update() {
  const std::int64_t total = StoredCoins();
  // Payments made between two updates merge: 5 and 100 show as "+105". A drop shows nothing but
  // still lowers the baseline.
  if (total > shownTotal_) Show(total - shownTotal_);
  shownTotal_ = total;
}

void CoinGainPopup::Show(std::int64_t gained) {
  engine::GameObject* label = gameObject().CreateChild("Coin Gain");
  label->layer = gameObject().layer;
  auto* rect = label->AddComponent<engine::RectTransform>();
  rect->Place({0.5f, 0.0f}, startOffset, {320.0f, fontSize * 1.4f});
  auto* text = label->AddComponent<engine::Text>();
  text->text = "+" + std::to_string(gained);
  text->fontSize = fontSize;
  text->bold = true;
  text->color = color;
  text->outlineColor = {0.45f, 0.22f, 0.02f, 0.9f};

  engine::TweenArgs rise;
  rise.y = startOffset.y + riseUnits;
  rise.time = seconds;
  rise.easeType = engine::EaseType::EaseOutCubic;
  engine::Tween::MoveTo(*label, rise);
  engine::TweenArgs fade;
  fade.time = seconds;
  fade.easeType = engine::EaseType::EaseInQuad;
  fade.onComplete = [label] { engine::Destroy(label); };
  engine::Tween::FadeTo(*label, 0.0f, fade);
}
