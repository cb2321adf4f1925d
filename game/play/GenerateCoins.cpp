#include "game/play/GenerateCoins.h"

#include "engine/Input.h"
#include "engine/Time.h"
#include "game/data/Coins.h"

void GenerateCoins::Update() {
  using engine::Input;
  engine::AudioSource* sound = audio.Get();
  if (Input::GetMouseButtonDown(0)) {
    startCheck = true;
    if (sound) sound->Play();
  }
  if (Input::GetMouseButtonUp(0)) {
    startCheck = false;
    changingPosition = false;
    if (sound) sound->Stop();
  }
  // The pointer anywhere on the screen counts, not only over the slime.
  if (Input::GetAxis("Mouse X") != 0.0f || Input::GetAxis("Mouse Y") != 0.0f) {
    changingPosition = true;
  } else {
    changingPosition = false;
    if (sound) sound->Stop();
  }

  if (!startCheck) {
    tempTime = 1.0f;
    return;
  }
  if (!changingPosition) return;
  tempTime = tempTime + tempTime * engine::Time::deltaTime() * speed;
  if (totalTime <= tempTime) {
    tempTime = 1.0f;
    IncreaseCoins();
  }
}

void GenerateCoins::IncreaseCoins() {
  if (engine::AudioSource* sound = audio.Get(); sound && !sound->isPlaying()) sound->Play();
  AddCoins(kPayment);
}

const engine::OperationTable& GenerateCoins::Operations() const {
  static const engine::OperationTable table = [] {
    engine::OperationTable t;
    t.Add("IncreaseCoins", &GenerateCoins::IncreaseCoins);
    return t;
  }();
  return table;
}
