#pragma once
// The error mail's transport: sends one composed report, or says why it cannot (a platform
// with no way to send mail says so every time).

#include "engine/platform/Mail.h"

namespace engine::platform {

class MailService {
 public:
  virtual ~MailService() = default;
  // Sends at once and returns the outcome; runs on the mail worker thread (Mail::Send) or on
  // the caller's (Mail::SendNow). The error text never holds the password.
  virtual MailResult Send(const MailAccount& account, const MailMessage& message) = 0;
};

}  // namespace engine::platform
