/*
 * PlayTween packs the angles and timing into one set of tween arguments, and `toTransform` decides
 * whether they are the end of the turn or its beginning; Start plays it once.
 */
#include "game/shell/RotateHelperSplash.h"

#include "game/shell/SplashTween.h"

void RotateHelperSplash::Start() { PlayTween(); }

void RotateHelperSplash::PlayTween() {
  engine::TweenArgs args =
      engine::TweenArgsFromKeys(splash_tween::Keys(EndingRotation, true, time, EaseType, delay, loopType));
  if (toTransform == ToTransform::RotateTo) {
    engine::Tween::RotateTo(gameObject(), args);
  } else {
    engine::Tween::RotateFrom(gameObject(), args);
  }
}

const engine::OperationTable& RotateHelperSplash::Operations() const {
  static const engine::OperationTable table{
      {"PlayTween", &RotateHelperSplash::PlayTween},
  };
  return table;
}
