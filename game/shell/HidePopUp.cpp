/*
 * Starts a timed hide in a coroutine on each enable.
 */
#include "game/shell/HidePopUp.h"

#include "engine/core/GameObject.h"

void HidePopUp::OnEnable() { StartCoroutine(HideLater()); }

engine::Task HidePopUp::HideLater() {
  co_await engine::WaitForSeconds(waitTime);
  gameObject().SetActive(false);
}
