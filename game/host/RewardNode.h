#pragma once
// Receives the host's messages: RewardSuccess after a rewarded video was watched to the
// end. Lives for the whole run so the host can reach it in every scene; the Delete key
// erases every preference while it exists (a developer's reset), except while a text field
// has focus and takes the key.

#include "engine/core/Component.h"

// The scene object that carries the receiver; the host addresses its messages to it.
inline constexpr const char* kRewardReceiverObject = "HostBridge";

class RewardNode : public engine::Component {
 public:
  // Fires the bridge's pending video callback; with none pending only the log line is left.
  void RewardSuccess();

  void Start() override;
  void Update() override;
  const engine::OperationTable& Operations() const override;
};
