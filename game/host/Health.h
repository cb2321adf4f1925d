#pragma once
// The health notice every run begins with: in the scene "health" it is shown for 3 seconds
// (or skipped, by channel) before "MainMenu" loads; it also sets the language from the
// channel.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Health : public engine::Component {
 public:
  // The notice itself.
  engine::Ref<engine::GameObject> health;
  // Off only in preview scenes that show the notice without leaving for the title.
  bool leaveAfterNotice = true;

  // Once per run, after the first scene has loaded: goes to "health" unless it is active.
  static void Initialize();
  // Calls Initialize once, after the first scene of the run has loaded.
  static void InstallRunStart();
  // A first scene that shows itself before the notice (the splash) holds the run start when
  // it wakes, and hands over when it is done: the notice then begins, once per run.
  static void HoldRunStart();
  // True when the held notice began (the caller loads nothing else); false when no notice
  // is waiting.
  static bool HandOverRunStart();

  void DownHealth();

  void Start() override;
  const engine::OperationTable& Operations() const override;
};
