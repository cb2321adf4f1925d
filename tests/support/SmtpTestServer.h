#pragma once
// Starts the aiosmtpd helper (smtp_server.py) on loopback for one test: STARTTLS with a
// throwaway certificate made by openssl, AUTH with a test account. Mails it accepted are
// read back as parsed records. Everything it makes lives in one temporary folder of its own,
// removed when the server goes; its shutdown is bounded (a stuck helper is killed).

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/Mail.h"
#include "support/TempFolder.h"

struct ReceivedMail {
  std::string mailFrom;
  std::vector<std::string> rcptTos;
  std::string authUser;
  bool tls = false;
  std::string subject;
  std::string from;
  std::string to;
  std::string body;  // decoded, line ends as "\n"
  std::string raw;   // the message as it arrived
};

class SmtpTestServer {
 public:
  struct Options {
    bool offerTls = true;
    // The helper ignores the polite stop, as a stuck one would: only the kill ends it.
    bool ignoreStop = false;
    // How long a polite stop may take before the helper is killed.
    std::chrono::milliseconds stopLimit{5000};
  };

  static constexpr const char* kUser = "reporter@gloopery.test";
  static constexpr const char* kPassword = "pa55-w0rd-for-tests";

  explicit SmtpTestServer(Options options);
  SmtpTestServer() : SmtpTestServer(Options{}) {}
  ~SmtpTestServer();
  SmtpTestServer(const SmtpTestServer&) = delete;
  SmtpTestServer& operator=(const SmtpTestServer&) = delete;

  // Empty when it started; else why not (the test should fail with it).
  const std::string& startError() const { return error_; }
  int port() const { return port_; }
  // The helper's process id (-1 when none was started).
  int pid() const { return pid_; }
  // The certificate the server shows; trust it through MailAccount::caFile.
  std::string CertificateFile() const;
  // Where the server keeps what it received.
  const std::string& folder() const { return folder_.path(); }

  // Stops the helper within the stop limit plus a moment (the destructor calls it too).
  void Stop();

  // An account that reaches this server and trusts its certificate.
  engine::MailAccount Account() const;
  // Sets the "mail.*" settings to Account() (the password through "mail.password").
  void ConfigureSettings() const;

  // Every mail received so far, in arrival order.
  std::vector<ReceivedMail> Mails() const;
  // Waits until at least `count` mails arrived (or the timeout passed); returns them all.
  std::vector<ReceivedMail> WaitForMails(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

  // A loopback port on which nothing listens.
  static int ClosedPort();

 private:
  // Starts one helper and waits for its READY line; empty, or why not.
  std::string Spawn(std::vector<std::string>& args);

  TempFolder folder_{"gloopery-smtp-"};
  std::string error_;
  std::chrono::milliseconds stopLimit_;
  int pid_ = -1;
  int port_ = 0;
};
