// Mail over SMTP (the desktop's transport) against a real server on loopback: STARTTLS, a
// checked certificate, login, what the message looks like on the wire, every way a send can
// fail, and the queue in front of it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Mail.h"
#include "engine/platform/Platform.h"
#include "engine/store/Settings.h"
#include "support/SmtpTestServer.h"
#include "support/TempFolder.h"

using engine::Mail;
using engine::MailAccount;
using engine::MailMessage;

namespace {

// Looks at the neighbour of each line end: a \n needs a \r before it, a \r needs a \n after it. At
// the edges of the text a missing neighbour counts as bare, so a text that ends in \r gives true.
bool HasBareLineFeedOrCarriageReturn(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return true;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return true;
  }
  return false;
}

// Enough to compose a message. A test that connects with this account sets the port itself.
MailAccount PlainAccount() {
  MailAccount a;
  a.host = "127.0.0.1";
  a.user = "u";
  a.from = "game@gloopery.test";
  a.to = "dev@gloopery.test";
  return a;
}

// The wire lines after the blank line that ends the headers, each without its CR LF.
std::vector<std::string> BodyLines(const std::string& wire) {
  std::vector<std::string> lines;
  const std::size_t blank = wire.find("\r\n\r\n");
  // Without a blank line there is no body, and the list stays empty. A loop over it then checks
  // nothing.
  if (blank == std::string::npos) return lines;
  for (std::size_t at = blank + 4; at < wire.size();) {
    std::size_t end = wire.find("\r\n", at);
    // A last line without its CR LF still counts. end + 2 then lies past the size, which ends the
    // loop.
    if (end == std::string::npos) end = wire.size();
    lines.push_back(wire.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

const char* const kSubject = "Gloopery -Brindlewick- Simulator Error";

TEST(MailCompose, EveryLineEndsInCrLf) {
  // The body mixes a lone \n, a \r\n and a lone \r, and adds a run of 300 letters that has to be
  // broken up, so the breaks put in by the encoder are checked as well.
  const std::string wire =
      Mail::Compose(PlainAccount(), {kSubject, "first\nsecond\r\nthird\rfourth\n" + std::string(300, 'x') + "\n"});
  EXPECT_FALSE(HasBareLineFeedOrCarriageReturn(wire)) << wire;
}

TEST(MailCompose, NoBodyLineIsLongerThanSeventySixCharacters) {
  // Plain letters, letters that each take three characters, and a line just at the limit.
  const std::string body = std::string(300, 'x') + "\n" + std::string(100, '=') + "\n" +
                           std::string(120, ' ') + "end\n" + "\xE6\x9E\x9C\xE6\x9E\x9C\xE6\x9E\x9C" +
                           std::string(75, 'y') + "\ntrailing space \nequals = sign\n";
  // Measured after encoding, without the CR LF that BodyLines cuts off. In quoted-printable each
  // "=" becomes "=3D", so the hundred of them take 300 characters and must be spread over several
  // lines.
  for (const std::string& line : BodyLines(Mail::Compose(PlainAccount(), {kSubject, body})))
    EXPECT_LE(line.size(), 76u) << line;
}

TEST(MailCompose, NoBodyLineStartsWithADot) {
  // A dot alone at the start of a line ends the data for a server; one after a soft break too.
  const std::string body = ".starts with a dot\n.\n" + std::string(75, 'x') + ".after the break\n";
  // rfind with position 0 looks at the start of the line alone, so it gives 0 exactly when the
  // line begins with a dot. The 75 letters in the body put a dot right where a soft break can
  // fall.
  for (const std::string& line : BodyLines(Mail::Compose(PlainAccount(), {kSubject, body})))
    EXPECT_NE(line.rfind(".", 0), 0u) << "a line starting with a dot: " << line;
}

TEST(MailCompose, TheHeadersNameTheSubjectTheSenderAndTheRecipient) {
  const std::string wire = Mail::Compose(PlainAccount(), {kSubject, "b"});
  // Searched with the CR LF on both sides, so the header has to stand as a whole line, with
  // nothing added to it.
  EXPECT_NE(wire.find("\r\nSubject: Gloopery -Brindlewick- Simulator Error\r\n"), std::string::npos);
  EXPECT_NE(wire.find("\r\nFrom: <game@gloopery.test>\r\n"), std::string::npos);
  EXPECT_NE(wire.find("\r\nTo: <dev@gloopery.test>\r\n"), std::string::npos);
}

TEST(MailCompose, NoCrOrLfFromOutsideReachesAHeaderOrAnAddress) {
  const std::string wire = Mail::Compose(PlainAccount(), {"Error\r\nBcc: victim@example.com\n", "b"});
  EXPECT_EQ(wire.find("\r\nBcc:"), std::string::npos);
  // Each CR and each LF becomes one space, hence the two spaces before "Bcc:" and the one at the
  // end. The text stays readable inside the subject but starts no header of its own.
  EXPECT_NE(wire.find("Subject: Error  Bcc: victim@example.com \r\n"), std::string::npos);

  // Addresses are refused, not repaired: line breaks, a ">" that would close the address early,
  // two addresses in one, a display name, a missing part before or after the @, and no address at
  // all.
  for (const char* bad : {"dev@gloopery.test\r\nBcc: victim@example.com", "dev@gloopery.test>\nRCPT TO:<x@y.z",
                          "two@a.b, three@c.d", "Name <dev@gloopery.test>", "no-at-sign", "@gloopery.test", "dev@", ""}) {
    MailAccount a = PlainAccount();
    a.to = bad;
    EXPECT_THROW(Mail::Compose(a, {"s", "b"}), std::invalid_argument) << bad;
    // Starts again from the good account, so that the sender alone can be the cause of the second
    // exception.
    a = PlainAccount();
    a.from = bad;
    EXPECT_THROW(Mail::Compose(a, {"s", "b"}), std::invalid_argument) << bad;
  }
}

TEST(MailCompose, ANonAsciiSubjectIsEncodedWord) {
  const std::string wire = Mail::Compose(PlainAccount(), {"果冻", "b"});
  // The two characters are six bytes in UTF-8, which base64 turns into the eight letters between
  // "?B?" and "?=".
  EXPECT_NE(wire.find("Subject: =?UTF-8?B?5p6c5Ya7?=\r\n"), std::string::npos) << wire;
}

// The desktop's transport for the test, the null set after it.
class DesktopMail : public ::testing::Test {
 protected:
  // Done in the constructor and destructor, not in SetUp and TearDown. The base is built before a
  // derived fixture's members and destroyed after them, so the transport is in place for as long
  // as the server member lives.
  DesktopMail() { engine::InstallDesktopPlatform(); }
  ~DesktopMail() override { engine::InstallNullPlatform(); }
};

class MailServerTest : public DesktopMail {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a server that did not start is
  // reported as such and not as a failed send.
  void SetUp() override { ASSERT_EQ(server.startError(), ""); }
  SmtpTestServer server;
};

TEST_F(MailServerTest, AMailArrivesOverStartTlsAfterLoginWithItsBodyIntact) {
  const std::string body = "UserSlimeBowls\nthe bowl cracked\n.a dot line\n" + std::string(200, 'y') + "\nend \xE6\x9E\x9C";
  const auto result = Mail::SendNow(server.Account(), {"Gloopery -Brindlewick- Simulator Error", body});
  ASSERT_TRUE(result.sent) << result.error;
  const auto mails = server.WaitForMails(1);
  ASSERT_EQ(mails.size(), 1u);
  const ReceivedMail& m = mails[0];
  EXPECT_TRUE(m.tls);
  EXPECT_EQ(m.authUser, SmtpTestServer::kUser);
  EXPECT_EQ(m.mailFrom, SmtpTestServer::kUser);
  EXPECT_EQ(m.rcptTos, std::vector<std::string>{"developers@gloopery.test"});
  EXPECT_EQ(m.subject, "Gloopery -Brindlewick- Simulator Error");
  // The body comes back with its dot line and its 200 letters in one piece. The one difference is
  // the line end added after the last line.
  EXPECT_EQ(m.body, body + "\n");
  EXPECT_FALSE(HasBareLineFeedOrCarriageReturn(m.raw));
}

// One way to break an account: the test takes the server's working account, lets spoil change it
// and expects the send to fail.
struct Failure {
  const char* what;
  void (*spoil)(MailAccount&);
};

class MailFailureTest : public MailServerTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(MailFailureTest, NothingIsSentAndTheReasonNeverHoldsThePassword) {
  MailAccount account = server.Account();
  GetParam().spoil(account);
  const auto result = Mail::SendNow(account, {"s", "b"});
  EXPECT_FALSE(result.sent);
  EXPECT_FALSE(result.error.empty());
  // The reason can end up in a log, so it must hold neither the server's real password, which the
  // other cases use, nor the wrong one of the refused login.
  EXPECT_EQ(result.error.find(SmtpTestServer::kPassword), std::string::npos);
  EXPECT_EQ(result.error.find("wrong-password"), std::string::npos);
  // The result alone could be mistaken, so the server is asked as well whether a mail got through.
  EXPECT_TRUE(server.Mails().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MailFailureTest,
    ::testing::Values(Failure{"a refused login", [](MailAccount& a) { a.password = "wrong-password"; }},
                      Failure{"a certificate nobody vouches for", [](MailAccount& a) { a.caFile.clear(); }},
                      Failure{"a certificate for another name", [](MailAccount& a) { a.host = "localhost"; }},
                      Failure{"an unreachable server", [](MailAccount& a) { a.port = SmtpTestServer::ClosedPort(); }},
                      Failure{"no account configured", [](MailAccount& a) { a.host.clear(); }},
                      Failure{"a host name that is a URL", [](MailAccount& a) { a.host = "127.0.0.1/x?y"; }},
                      Failure{"a user name with a line break", [](MailAccount& a) { a.user += "\r\nRSET"; }}),
    [](const auto& testInfo) {
      // A test name may hold letters, digits and underscores, so "a refused login" becomes
      // "a_refused_login". Two descriptions that differ in other characters alone would clash.
      std::string name;
      // The cast is needed because isalnum is undefined for a negative char.
      for (char c : std::string(testInfo.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

class MailNoTls : public DesktopMail {};

TEST_F(MailNoTls, AServerWithoutStartTlsGetsNeitherTheLoginNorTheMail) {
  // Login and mail would cross the connection in plain text here, so the send has to give up
  // before either. The certificate and the password are as good as in the other tests; the missing
  // TLS is the one reason to fail.
  SmtpTestServer server(SmtpTestServer::Options{.offerTls = false});
  ASSERT_EQ(server.startError(), "");
  const auto result = Mail::SendNow(server.Account(), {"s", "b"});
  EXPECT_FALSE(result.sent);
  EXPECT_TRUE(server.Mails().empty());
}

TEST(MailTestServer, AHelperThatIgnoresTheStopIsKilledAndLeavesNothingBehind) {
  // Kept outside the block, because the checks come after the server's destructor has run.
  std::string folder;
  int pid = -1;
  {
    // The helper does not react to the request to stop, so the destructor has to wait out the 300
    // ms and then kill it.
    SmtpTestServer server(SmtpTestServer::Options{.ignoreStop = true, .stopLimit = std::chrono::milliseconds(300)});
    ASSERT_EQ(server.startError(), "");
    folder = server.folder();
    pid = server.pid();
    // Makes sure the key was there at all; otherwise its absence at the end would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(folder + "/key.pem"));
  }
  // Cleared so that the value read below comes from this kill.
  errno = 0;
  // Signal 0 sends nothing and just asks whether the process exists. A child that was killed but
  // not waited for would still be found, so ESRCH also shows that it was reaped.
  EXPECT_EQ(kill(pid, 0), -1) << "the helper outlived its server";
  EXPECT_EQ(errno, ESRCH);
  EXPECT_FALSE(std::filesystem::exists(folder)) << "the private key was left in " << folder;
}

TEST_F(MailServerTest, QueuedSendsRunOnTheWorkerAndAFailureIsOneWarning) {
  const TempFolder temp("gloopery-mail-test-");
  const std::string logFile = temp / "run.log";
  ASSERT_TRUE(engine::Log::SetLogFile(logFile));

  MailAccount bad = server.Account();
  bad.password = "wrong-password";
  int done = 0;
  // The callback writes to a local through a reference, so WaitIdle has to come before the test
  // reads done or returns.
  Mail::Send(server.Account(), {"queued", "one"}, [&](const engine::MailResult& r) { done += r.sent; });
  Mail::Send(bad, {"refused", "two"});
  ASSERT_TRUE(Mail::WaitIdle(std::chrono::seconds(30)));
  engine::Log::SetLogFile("");
  EXPECT_EQ(done, 1);
  EXPECT_EQ(server.Mails().size(), 1u);

  std::ifstream in(logFile);
  std::string line;
  int warnings = 0;
  int others = 0;
  while (std::getline(in, line)) {
    // The refused mail must leave exactly one line of this kind. Any other line that speaks of
    // Mail is counted apart, so the mail that was sent must leave none.
    if (line.find("Mail: \"refused\" was not sent") != std::string::npos) {
      ++warnings;
      EXPECT_NE(line.find("Warning"), std::string::npos) << line;
    } else if (line.find("Mail") != std::string::npos) {
      ++others;
    }
    EXPECT_EQ(line.find("wrong-password"), std::string::npos) << "the password reached the log";
  }
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(others, 0);
}

}  // namespace

namespace {

// A loopback port that takes connections into its backlog but never answers: a send to it
// hangs until its timeout, or until Close() resets the waiting connections.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // addr was filled with zeros, so the port is 0 and the system picks a free one. getsockname
    // below tells which.
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // No accept follows. The kernel completes the connection by itself, so a client gets through
    // and then waits for a greeting.
    listen(fd_, 16);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() { Close(); }
  void Close() {
    if (fd_ >= 0) close(fd_);
    // A test closes the server early and the destructor calls Close() again. The -1 keeps that
    // second call from closing a descriptor number that may by then belong to something else.
    fd_ = -1;
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class MailQueue : public DesktopMail {};

TEST_F(MailQueue, WhileTheServerHangsTheBacklogStaysBoundedAndEachDroppedMailIsOneWarning) {
  SilentServer silent;
  MailAccount account = PlainAccount();
  account.port = silent.port();
  // Has to outlast the flood. If the first send gave up during the loop, the worker would take
  // another mail and make room in the queue.
  account.totalTimeoutSeconds = 30;

  const TempFolder temp("gloopery-mail-queue-");
  const std::string logFile = temp / "run.log";
  ASSERT_TRUE(engine::Log::SetLogFile(logFile));

  // An error thrown every frame makes a report every frame; far more than can go out.
  const int extra = 5;
  const int total = 1 + Mail::kMaxWaitingMails + extra;  // one in the worker's hands, a full queue, then more
  // Atomic, because callbacks can run on the worker as well as on this thread.
  std::atomic<int> refusedAtOnce = 0;
  for (int i = 0; i < total; ++i) {
    const auto caller = std::this_thread::get_id();
    Mail::Send(account, {"flood", "report"}, [&refusedAtOnce, caller](const engine::MailResult& r) {
      // A mail that finds the queue full gets its callback inside Send, on the calling thread. One
      // that fails later gets it on another thread, and that tells the two apart.
      if (!r.sent && std::this_thread::get_id() == caller) ++refusedAtOnce;
    });
    if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the worker takes the first
  }
  // At least the five that are too many. If the worker has not taken the first mail within the
  // pause, that one fills a place in the queue and a sixth is refused.
  EXPECT_GE(refusedAtOnce.load(), extra);
  EXPECT_LE(refusedAtOnce.load(), extra + 1);

  silent.Close();  // the hanging send fails now, and every queued one after it
  ASSERT_TRUE(Mail::WaitIdle(std::chrono::seconds(30)));
  engine::Log::SetLogFile("");

  std::ifstream in(logFile);
  std::string line;
  int waitingWarnings = 0;
  int notSent = 0;
  while (std::getline(in, line)) {
    // The comparison counts as 0 or 1. A refused mail's line is counted here and by the next
    // statement too, so notSent covers the whole total and waitingWarnings the refused part of it.
    notSent += line.find("[Warning] Mail: \"flood\" was not sent") != std::string::npos;
    waitingWarnings += line.find("too many mails are waiting") != std::string::npos;
  }
  EXPECT_EQ(waitingWarnings, refusedAtOnce.load());
  EXPECT_EQ(notSent, total) << "every mail, sent or dropped, is accounted for once";
}

TEST_F(MailQueue, MailsStillWaitingAtQuitAreEachLoggedAsDropped) {
  SilentServer silent;
  MailAccount account = PlainAccount();
  account.port = silent.port();
  std::vector<std::string> warnings;
  const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) {
    if (e.level == engine::LogLevel::Warning) warnings.push_back(e.text);
  });
  Mail::Send(account, {"in flight", "r"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the worker takes the first
  Mail::Send(account, {"second", "r"});
  Mail::Send(account, {"third", "r"});
  // One mail in flight and two waiting make 3. The server does not answer, so the 100 ms pass
  // without the first send coming to an end.
  EXPECT_EQ(Mail::FinishAtQuit(std::chrono::milliseconds(100)), 3);
  // The subscriber refers to the local list, and the hanging send fails only after Close() below.
  // Taken off now, it keeps that later warning out of the comparison.
  engine::Log::Unsubscribe(id);
  // The waiting mails are told first, in the order they were queued, and the one in flight last,
  // although it was sent first.
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "Mail: \"second\" was dropped at quit: it was still waiting to be sent",
                          "Mail: \"third\" was dropped at quit: it was still waiting to be sent",
                          "Mail: \"in flight\" was dropped at quit: its send had not finished"}));
  // Ends the hanging send, so that the worker is idle again before the test returns.
  silent.Close();
  ASSERT_TRUE(Mail::WaitIdle(std::chrono::seconds(30)));
  EXPECT_EQ(Mail::FinishAtQuit(std::chrono::milliseconds(100)), 0) << "nothing waits: nothing is dropped";
}

TEST(MailSettings, TimeoutsThatWouldSwitchTheLimitOffKeepTheDefaults) {
  // The defaults are taken from a fresh account and not written out as numbers, so the test holds
  // when they change.
  const MailAccount defaults;
  // Zero, a negative number, and one too large for a 32-bit int.
  for (const char* bad : {"0", "-5", "99999999999"}) {
    engine::Settings::Set("mail.timeout", bad);
    engine::Settings::Set("mail.connect_timeout", bad);
    const MailAccount a = MailAccount::FromSettings();
    EXPECT_EQ(a.totalTimeoutSeconds, defaults.totalTimeoutSeconds) << bad;
    EXPECT_EQ(a.connectTimeoutSeconds, defaults.connectTimeoutSeconds) << bad;
  }
  // A usable value must still get through; without this check the loop would also pass if the
  // setting were ignored.
  engine::Settings::Set("mail.timeout", "20");
  EXPECT_EQ(MailAccount::FromSettings().totalTimeoutSeconds, 20);
  // The settings are shared by the whole process, so the 20 would otherwise stay for the tests
  // that follow.
  engine::Settings::Clear();
}

}  // namespace
