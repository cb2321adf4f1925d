#pragma once
// The way the three splash tween helpers (move, scale, rotate) run. Each helper keeps its own
// fields, in its own order, and names only what differs from the others:
//   TweenValues()         the vector it passes ("x", "y" and, with kPassesZ, "z")
//   kPassesZ              whether "z" is passed
//   kTweenTo, kTweenFrom  the to-tween and the from-tween it starts
// A helper declares `friend SplashTweenHelper<ItsOwnType>;` so these can stay private.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace splash_tween {

// The key-value list handed to the tweens, in the order "x", "y", ("z",) "time", "easetype",
// "delay", "looptype".
engine::TweenKeys Keys(const glm::vec3& values, bool withZ, float time, engine::EaseType ease, float delay,
                       engine::LoopType loop);

}  // namespace splash_tween

template <class Helper>
class SplashTweenHelper : public engine::Component {
 public:
  // Starts the helper's tween on its own object with the key list of its fields.
  void PlayTween() {
    const Helper& helper = Self();
    StartTween(engine::TweenArgsFromKeys(splash_tween::Keys(helper.TweenValues(), Helper::kPassesZ, helper.time,
                                                            helper.EaseType, helper.delay, helper.loopType)));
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
    if (Self().toTransform == typename Helper::ToTransform{}) {
      Helper::kTweenTo(gameObject(), args);
    } else {
      Helper::kTweenFrom(gameObject(), args);
    }
  }

 private:
  const Helper& Self() const { return static_cast<const Helper&>(*this); }
};
