/*
 * Plays a splash object's move, either as the single tween from Start or as a there-and-back pair.
 * For the pair, PlayTweenForOnce notes the home position before anything moves and starts the
 * outward leg, and a coroutine starts the return leg later.
 */
#include "game/shell/MoveHelperSplash.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"

bool MoveHelperSplash::playTweenForOnce = true;

void MoveHelperSplash::Start() {
  if (!playOnce) PlayTween();
}

void MoveHelperSplash::Update() {
  if (playTweenForOnce) playTweenForOnce = false;
}

void MoveHelperSplash::PlayTweenForOnce() {
  // Where the object is now, in the space the move works in (an interface element moves
  // its anchored position).
  glm::vec3 home = transform().position();
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) home = glm::vec3(rect->anchoredPosition, 0.0f);
  StartTween(Leg(glm::vec2(EndPoint), delay));
  StartCoroutine(ReturnAfter(time, home));
}

engine::Task MoveHelperSplash::ReturnAfter(float seconds, glm::vec3 home) {
  co_await engine::WaitForSeconds(seconds);
  // No start delay here, since the coroutine has already done the waiting.
  StartTween(Leg(glm::vec2(home), 0.0f));
}

engine::TweenArgs MoveHelperSplash::Leg(glm::vec2 to, float startDelay) const {
  engine::TweenArgs leg;
  leg.x = to.x;
  leg.y = to.y;
  leg.time = time;
  leg.easeType = EaseType;
  leg.delay = startDelay;
  return leg;
}

const engine::OperationTable& MoveHelperSplash::Operations() const {
  // The base class's table is joined in, so its operations stay callable by name beside the one
  // added here.
  static const engine::OperationTable table{
      SplashTweenHelper::Operations(),
      {{"PlayTweenForOnce", &MoveHelperSplash::PlayTweenForOnce}},
  };
  return table;
}
