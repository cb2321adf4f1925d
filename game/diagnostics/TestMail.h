#pragma once
// Sends one fixed mail ("Test Mail") through the configured account, to check the mail
// settings of an installation. Nothing in the game calls it; a button or a message may.

#include "engine/core/Component.h"

class TestMail : public engine::Component {
 public:
  static constexpr const char* kSubject = "Test Mail";
  static constexpr const char* kBody = "This is a test mail from Gloopery.";

  const engine::OperationTable& Operations() const override;
  void SendTestMail();
};
