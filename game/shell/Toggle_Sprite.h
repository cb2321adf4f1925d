#pragma once
// Blinks its object between two sprites while it is active: after `onOffAfterTime` seconds
// it shows sprite 1, then sprite 0 again (with its audio source's sound, if it has one), and
// so on. The sprite renderer changes when the object has one, otherwise its image. With
// `onOffRandomly` the interval is drawn from [minRange, maxRange] each time the object is
// activated.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

class Toggle_Sprite : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> spritesToToggle;
  float onOffAfterTime = 1.0f;
  bool onOffRandomly = false;
  float minRange = 1.0f;
  float maxRange = 3.0f;

  void OnEnable() override;

 private:
  engine::Task Blink();
  void Show(const std::shared_ptr<engine::Sprite>& sprite);
};
