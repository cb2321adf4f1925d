#pragma once
// Plain-text error mail through the platform's transport (on the desktop SMTP: STARTTLS is
// required, the server's certificate is checked, the account logs in; a platform without one
// reports every send as not sent). Sends run on one worker thread with a connect and a total
// timeout, so the frame never waits; a failed send is logged as a single warning.

#include <chrono>
#include <functional>
#include <string>

namespace engine {

struct MailAccount {
  std::string host;
  int port = 587;
  std::string user;
  std::string password;  // never logged
  std::string from;
  std::string to;
  // A CA bundle that replaces the system's (tests trust their own throwaway certificate).
  std::string caFile;
  int connectTimeoutSeconds = 15;
  int totalTimeoutSeconds = 60;

  // From the settings "mail.host", "mail.port", "mail.user", "mail.from", "mail.to",
  // "mail.ca_file", "mail.connect_timeout", "mail.timeout" (seconds, 1 to 3600; anything else
  // keeps the default, since 0 would switch the limit off); the password from the environment
  // variable GLOOPERY_MAIL_PASSWORD, else "mail.password".
  static MailAccount FromSettings();
};

struct MailMessage {
  std::string subject;
  std::string body;  // any line ends; sent with CRLF
};

struct MailResult {
  bool sent = false;
  // Not sent but kept where the platform keeps reports (a browser has no mail transport and
  // says so once itself): no warning for each one.
  bool kept = false;
  std::string error;  // what went wrong, safe to log (never holds the password)
};

class Mail {
 public:
  // Sends at once on the calling thread through the platform's transport (tests use it).
  static MailResult SendNow(const MailAccount& account, const MailMessage& message);

  // At most this many mails wait behind the one being sent. An error made every frame
  // would otherwise grow the queue without end while a slow server takes each mail.
  static constexpr int kMaxWaitingMails = 32;

  // Queues the mail on the worker thread and returns at once. Each mail is tried once; a
  // failure is logged as one warning "Mail: \"<subject>\" was not sent: <reason>". `done`, if
  // given, runs on the worker thread after the attempt; when the queue is full the mail is
  // not queued, and `done` runs at once on the calling thread with that reason.
  static void Send(MailAccount account, MailMessage message, std::function<void(const MailResult&)> done = {});

  // Waits until every queued mail has been tried. False when `timeout` passed first.
  static bool WaitIdle(std::chrono::milliseconds timeout);
  // At quit (the loop's quit hook calls it with 5 s): waits up to `limit` for the queue to
  // empty, then drops what is still waiting and logs each dropped mail as a warning. Returns
  // how many were dropped (the one being sent included: the process ends under it).
  static int FinishAtQuit(std::chrono::milliseconds limit);

  // The message as it goes out: headers, a blank line and the quoted-printable body, every
  // line ended by CRLF. Throws std::invalid_argument when an address is not a plain address
  // (a CR or LF in one included); CR, LF and other control characters in the subject become
  // spaces.
  static std::string Compose(const MailAccount& account, const MailMessage& message);
};

}  // namespace engine
