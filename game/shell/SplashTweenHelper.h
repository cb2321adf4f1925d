#pragma once
// The way the three splash tween helpers (move, scale, rotate) run. Each helper keeps its own
// fields, in its own order, names its motion as the second template argument and gives the
// vector it passes through a private `TweenValues()` (with `friend` for this base).

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/motion/Tween.h"

namespace splash_tween {

// The key-value list handed to the tweens, in the order "x", "y", ("z",) "time", "easetype",
// "delay", "looptype".
engine::TweenKeys Keys(const glm::vec3& values, bool withZ, float time, engine::EaseType ease, float delay,
                       engine::LoopType loop);

}  // namespace splash_tween

// What a helper tweens; only the rotation passes "z".
enum class SplashMotion { Move, Scale, Rotate };

template <class Helper, SplashMotion kMotion>
class SplashTweenHelper : public engine::Component {
 public:
  // Starts the helper's tween on its own object with the key list of its fields.
  void PlayTween() {
    const Helper& helper = Self();
    const bool passesZ = kMotion == SplashMotion::Rotate;
    StartTween(engine::TweenArgsFromKeys(splash_tween::Keys(helper.TweenValues(), passesZ, helper.time, helper.EaseType,
                                                            helper.delay, helper.loopType)));
  }

  void Start() override { PlayTween(); }

  const engine::OperationTable& Operations() const override {
    static const engine::OperationTable table{
        {"PlayTween", &SplashTweenHelper::PlayTween},
    };
    return table;
  }

 protected:
  // The to-tween while `toTransform` is its enumerator 0 (MoveTo, ScaleTo, RotateTo), the
  // from-tween otherwise.
  void StartTween(const engine::TweenArgs& args) {
    const bool to = Self().toTransform == typename Helper::ToTransform{};
    if constexpr (kMotion == SplashMotion::Move) {
      if (to) {
        engine::Tween::MoveTo(gameObject(), args);
      } else {
        engine::Tween::MoveFrom(gameObject(), args);
      }
    } else if constexpr (kMotion == SplashMotion::Scale) {
      if (to) {
        engine::Tween::ScaleTo(gameObject(), args);
      } else {
        engine::Tween::ScaleFrom(gameObject(), args);
      }
    } else {
      if (to) {
        engine::Tween::RotateTo(gameObject(), args);
      } else {
        engine::Tween::RotateFrom(gameObject(), args);
      }
    }
  }

 private:
  const Helper& Self() const { return static_cast<const Helper&>(*this); }
};
