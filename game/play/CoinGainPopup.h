#pragma once
// Shows each payment where the coin total is: a small "+5" (or "+100") that rises towards the
// total and fades out. It watches the stored total, so every payer is shown without telling it.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class CoinGainPopup : public engine::Component {
 public:
  // Canvas units the label rises, and how long it stays.
  float riseUnits = 90.0f;
  float seconds = 0.9f;
  float fontSize = 60.0f;
  glm::vec4 color{1.0f, 0.72f, 0.10f, 1.0f};
  // Where the label starts, relative to this element's bottom middle.
  glm::vec2 startOffset{0.0f, -70.0f};

  void Start() override;
  void Update() override;

 private:
  void Show(std::int64_t gained);
  std::int64_t shownTotal_ = 0;
};
