/*
 * PlayTween builds one set of tween arguments and `toTransform` picks whether `EndPoint` is the
 * final scale or the starting one; Start plays it once, and each later call builds the arguments
 * afresh.
 */
#include "game/shell/ScaleHelperSplash.h"

#include "game/shell/SplashTween.h"

void ScaleHelperSplash::Start() { PlayTween(); }

void ScaleHelperSplash::PlayTween() {
  engine::TweenArgs args =
      engine::TweenArgsFromKeys(splash_tween::Keys(EndPoint, false, time, EaseType, delay, loopType));
  if (toTransform == ToTransform::ScaleTo) {
    engine::Tween::ScaleTo(gameObject(), args);
  } else {
    engine::Tween::ScaleFrom(gameObject(), args);
  }
}

const engine::OperationTable& ScaleHelperSplash::Operations() const {
  static const engine::OperationTable table{
      {"PlayTween", &ScaleHelperSplash::PlayTween},
  };
  return table;
}
