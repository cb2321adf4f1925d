#include "game/shell/MoveHelperSplash.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

bool MoveHelperSplash::playTweenForOnce = true;

void MoveHelperSplash::Start() {
  if (!playOnce) PlayTween();
}

void MoveHelperSplash::Update() {
  if (playTweenForOnce) playTweenForOnce = false;
}

void MoveHelperSplash::PlayTweenForOnce() {
  engine::TweenArgs args;
  args.x = EndPoint.x;
  args.y = EndPoint.y;
  args.time = time;
  args.easeType = EaseType;
  args.delay = delay;
  // Where the object is now, in the space the move works in (an interface element moves
  // its anchored position).
  glm::vec3 home = transform().position();
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) home = glm::vec3(rect->anchoredPosition, 0.0f);
  StartTween(args);
  StartCoroutine(ReturnAfter(time, home));
}

engine::Task MoveHelperSplash::ReturnAfter(float seconds, glm::vec3 home) {
  co_await engine::WaitForSeconds(seconds);
  engine::TweenArgs back;
  back.x = home.x;
  back.y = home.y;
  back.time = time;
  back.easeType = EaseType;
  StartTween(back);
}

const engine::OperationTable& MoveHelperSplash::Operations() const {
  static const engine::OperationTable table{
      SplashTweenHelper::Operations(),
      {{"PlayTweenForOnce", &MoveHelperSplash::PlayTweenForOnce}},
  };
  return table;
}
