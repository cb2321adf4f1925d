#pragma once
// The health notice every run begins with: in the scene "health" it is shown for 3 seconds
// (or skipped, by channel) before "MainMenu" loads; it also sets the language from the
// channel.

#include "engine/Component.h"
#include "engine/Object.h"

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

  void DownHealth();

  void Start() override;
  const engine::OperationTable& Operations() const override;
};
