/*
 * Counts scene starts in a static counter, so the count carries over from one scene's instance to
 * the next.
 */
#include "game/shell/RateUs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/PrefKeys.h"

int RateUs::counter = 1;

void RateUs::Start() {
  if (prefs::Get(prefs::kRateUs) == 1) return;
  counter += 1;
  if (counter % 4 != 0) return;
  // From 1, three starts give 2, 3 and 4, and the pop-up shows; restarting at 2 makes the next one
  // due after two more.
  counter = 2;
  if (engine::GameObject* popup = oth.Get()) {
    popup->SetActive(true);
  } else {
    engine::Log::Error("RateUs: oth is not set in the scene");
  }
}

void RateUs::HideAllPanel() {
  if (engine::GameObject* popup = oth.Get()) popup->SetActive(false);
}

void RateUs::GoingToStore() { prefs::Set(prefs::kRateUs, 1); }

const engine::OperationTable& RateUs::Operations() const {
  static const engine::OperationTable table{
      {"HideAllPanel", &RateUs::HideAllPanel},
      {"GoingToStore", &RateUs::GoingToStore},
  };
  return table;
}
