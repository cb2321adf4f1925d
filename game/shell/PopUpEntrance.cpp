/*
 * Stores the resting position once in Awake and starts a slide and a fade from it at each
 * activation, so Awake must have run before OnEnable.
 */
#include "game/shell/PopUpEntrance.h"

#include "engine/core/GameObject.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Ui.h"

void PopUpEntrance::Awake() {
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) home_ = rect->anchoredPosition;
}

void PopUpEntrance::OnEnable() {
  // From where it belongs, never from wherever an interrupted entrance left it.
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->anchoredPosition = home_;
  engine::TweenArgs move;
  // The start point: with a home y of 0 and the default slide it is -160.
  move.x = home_.x + slide.x;
  move.y = home_.y + slide.y;
  move.time = seconds;
  move.easeType = easeType;
  move.realTime = true;
  engine::Tween::MoveFrom(gameObject(), move);
  engine::TweenArgs fade;
  // With the default 0.35 s the fade ends after 0.21 s, while the slide is still settling.
  fade.time = seconds * 0.6f;
  fade.realTime = true;
  engine::Tween::FadeFrom(gameObject(), 0.0f, fade);
}
