/*
 * Runs an endless coroutine from each activation that waits, swaps the sprite and waits again. The
 * interval is settled before the coroutine starts and stays the same for all its waits.
 */
#include "game/shell/Toggle_Sprite.h"

#include <random>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Ui.h"

namespace {
// Uniform in [lo, hi], both bounds possible.
float RandomBetween(float lo, float hi) {
  // Seeded once and shared by all instances, so objects activated together still draw different
  // values from one sequence.
  static std::mt19937 generator{std::random_device{}()};
  const float u = static_cast<float>(generator() - std::mt19937::min()) /
                  static_cast<float>(std::mt19937::max() - std::mt19937::min());
  return lo + (hi - lo) * u;
}
}  // namespace

void Toggle_Sprite::OnEnable() {
  // Overwrites the configured interval, which is therefore not used while `onOffRandomly` is set.
  if (onOffRandomly) onOffAfterTime = RandomBetween(minRange, maxRange);
  StartCoroutine(Blink());
}

engine::Task Toggle_Sprite::Blink() {
  // Past this check both indices used in the loop exist.
  if (spritesToToggle.size() < 2) {
    engine::Log::Error("Toggle_Sprite on " + gameObject().name + " needs two sprites to toggle, it has " +
                       std::to_string(spritesToToggle.size()));
    co_return;
  }
  // With an interval of 1 s, sprite 1 appears at 1 s, sprite 0 and the sound at 2 s, and sprite 1
  // again at 3 s.
  co_await engine::WaitForSeconds(onOffAfterTime);
  for (;;) {
    Show(spritesToToggle[1]);
    co_await engine::WaitForSeconds(onOffAfterTime);
    Show(spritesToToggle[0]);
    if (auto* sound = gameObject().GetComponent<engine::AudioSource>()) sound->Play();
    co_await engine::WaitForSeconds(onOffAfterTime);
  }
}

void Toggle_Sprite::Show(const std::shared_ptr<engine::Sprite>& sprite) {
  if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) {
    renderer->sprite = sprite;
  } else if (auto* image = gameObject().GetComponent<engine::Image>()) {
    image->sprite = sprite;
  }
}
