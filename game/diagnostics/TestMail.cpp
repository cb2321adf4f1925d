/*
 * Hands a fixed mail to the engine's mail sender and logs a line once the result says it was sent.
 */
#include "game/diagnostics/TestMail.h"

#include "engine/core/Log.h"
#include "engine/platform/Mail.h"

const engine::OperationTable& TestMail::Operations() const {
  static const engine::OperationTable table{
      {"SendTestMail", &TestMail::SendTestMail},
  };
  return table;
}

void TestMail::SendTestMail() {
  engine::Mail::Send(engine::MailAccount::FromSettings(), {kSubject, kBody}, [](const engine::MailResult& r) {
    // A mail that was not sent logs nothing here.
    if (r.sent) engine::Log::Message("Test Mail sent");
  });
}
