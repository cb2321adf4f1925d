#pragma once
// Ease curves for tweens: each maps progress t in [0, 1] to an eased value that starts at 0
// and ends at 1 (back and elastic curves overshoot on the way). The formulas are in Ease.cpp.

#include <optional>
#include <string_view>

namespace engine {

enum class EaseType {
  Linear,
  EaseInQuad, EaseOutQuad, EaseInOutQuad,
  EaseInCubic, EaseOutCubic, EaseInOutCubic,
  EaseInSine, EaseOutSine, EaseInOutSine,
  EaseInBack, EaseOutBack, EaseInOutBack,
  EaseInElastic, EaseOutElastic, EaseInOutElastic,
  EaseInBounce, EaseOutBounce, EaseInOutBounce,
};

// The eased value of progress t (clamped to [0, 1]).
float Ease(EaseType type, float t);

// "linear", "easeInQuad", ... as the names above with a lower-case first letter.
std::string_view EaseName(EaseType type);
std::optional<EaseType> EaseFromName(std::string_view name);

}  // namespace engine
