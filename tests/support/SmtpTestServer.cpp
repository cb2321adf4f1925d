/*
 * Runs a Python mail server as a child process and reads back the mails it stores as numbered JSON
 * files. The constructor gets the shared certificate, copies it into the server's folder and
 * spawns the helper, which reports its port through a pipe. Failures on that path end up in
 * error_, so callers check startError() before using the account or port. pid_ marks a child that
 * still has to be stopped and reaped.
 */
#include "support/SmtpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/store/Settings.h"

// POSIX leaves this declaration to the program. Both spawns pass it on, so the children inherit
// the test's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs a command found through PATH with its output discarded and waits for it to end. Gives the
// exit code, or -1 when it could not be spawned or was ended by a signal. The argv pointers borrow
// from `args`.
int Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty string, which TheCertificate treats as a failure.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Flushes before testing the stream, so an error in writing buffered text is reported as well as a
// failed open.
bool WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

// Either `error` is empty and both PEM texts are filled, or `error` says why the certificate
// cannot be used.
struct Certificate {
  std::string certPem;
  std::string keyPem;
  std::string error;
};

// One throwaway certificate for the whole test run, valid for 127.0.0.1 only. It is kept in
// memory: the folder openssl wrote it to is gone again before the first test uses it, and
// each server writes its own copy into its own folder.
const Certificate& TheCertificate() {
  static Certificate c;
  static std::once_flag once;
  // A failure recorded in `error` is kept like a success: openssl is not tried again, and each
  // later server reports the same reason.
  std::call_once(once, [] {
    const TempFolder folder("gloopery-cert-");
    if (folder.path().empty()) {
      c.error = "no temporary folder for the test certificate";
      return;
    }
    const int rc = Run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-keyout", folder / "key.pem", "-out", folder / "cert.pem", "-days", "2", "-subj",
                        "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    // Both files must be read inside this lambda, since `folder` deletes them when it goes out of
    // scope.
    c.certPem = ReadAll(folder / "cert.pem");
    c.keyPem = ReadAll(folder / "key.pem");
    if (rc != 0 || c.certPem.empty() || c.keyPem.empty()) c.error = "openssl could not make the test certificate";
  });
  return c;
}

// Polls every 10 ms without blocking and reaps the child once it has ended, after which the pid
// must not be signalled again. An error other than EINTR, such as no such child, also counts as
// gone. The check runs at least once, even with a zero limit.
bool Exited(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The Debian interpreter carries python3-aiosmtpd; a python3 earlier on PATH may not.
std::string Python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

}  // namespace

std::string SmtpTestServer::CertificateFile() const { return folder_ / "cert.pem"; }

// Each early return leaves pid_ at -1, so the destructor has no process to stop.
SmtpTestServer::SmtpTestServer(Options options) : stopLimit_(options.stopLimit) {
  const Certificate& cert = TheCertificate();
  if (!cert.error.empty()) {
    error_ = cert.error;
    return;
  }
  if (folder_.path().empty()) {
    error_ = "no temporary folder for the SMTP helper";
    return;
  }
  if (!WriteAll(folder_ / "cert.pem", cert.certPem) || !WriteAll(folder_ / "key.pem", cert.keyPem)) {
    error_ = "cannot write the test certificate";
    return;
  }
  std::vector<std::string> args = {Python(), std::string(GLOOPERY_SOURCE_DIR) + "/tests/support/smtp_server.py",
                                   "--user", kUser, "--password", kPassword, "--out", folder_.path()};
  if (options.offerTls) {
    args.insert(args.end(), {"--cert", folder_ / "cert.pem", "--key", folder_ / "key.pem"});
  } else {
    args.push_back("--no-tls");
  }
  if (options.ignoreStop) args.push_back("--ignore-term");

  // On a loaded machine the helper now and then never comes up (its event loop stalls in
  // start-up); a second helper does. A stuck one is killed before the next try.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Spawn stores pid_ before it knows whether the helper is ready, so a failed try can leave a
    // live child. Starting another without this would overwrite the pid and lose the first one.
    // Should all three tries fail, error_ keeps the last reason and the destructor stops the last
    // helper.
    if (attempt > 0) Stop();
    error_ = Spawn(args);
    if (error_.empty()) return;
  }
}

// `args` is not const because argv needs writable char pointers; the strings are reused unchanged
// for the next try.
std::string SmtpTestServer::Spawn(std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The helper's standard output becomes the write end of the pipe, over which it announces its
  // port.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The server's own chatter (refused handshakes and the like) would only clutter the test output.
  const std::string serverLog = folder_ / "server.log";
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, serverLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copy of the write end; otherwise a helper that dies early would not
  // produce an end of file, and the loop below would wait out its full 15 seconds.
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return "cannot start " + args[0];
  }
  // Recorded before waiting, so that Stop can end a helper that never reports ready.
  pid_ = pid;

  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    // Waits at most 200 ms at a time so the deadline is checked regularly. The line may arrive in
    // pieces, hence the appending until a newline is seen.
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  if (line.rfind("READY ", 0) != 0) return "the SMTP helper did not start (is python3-aiosmtpd installed?): " + line;
  // Skips the six characters of "READY ": from "READY 40123" and a newline, atoi reads 40123 and
  // stops at the line end.
  port_ = std::atoi(line.c_str() + 6);
  return {};
}

// The body runs before the members are destroyed, so the helper is stopped before folder_ removes
// the files it uses.
SmtpTestServer::~SmtpTestServer() { Stop(); }

void SmtpTestServer::Stop() {
  // Makes repeated calls harmless, and keeps -1 away from kill(), where it would address every
  // process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  if (!Exited(pid_, stopLimit_)) {
    kill(pid_, SIGKILL);
    // A killed process is reaped at once; the limit only guards against the impossible.
    Exited(pid_, std::chrono::seconds(5));
  }
  pid_ = -1;
}

// port_ is set by a successful Spawn, so the account is useful only when startError() is empty.
engine::MailAccount SmtpTestServer::Account() const {
  engine::MailAccount a;
  a.host = "127.0.0.1";
  a.port = port_;
  a.user = kUser;
  a.password = kPassword;
  a.from = kUser;
  a.to = "developers@gloopery.test";
  a.caFile = CertificateFile();
  a.connectTimeoutSeconds = 5;
  a.totalTimeoutSeconds = 20;
  return a;
}

void SmtpTestServer::ConfigureSettings() const {
  const engine::MailAccount a = Account();
  engine::Settings::Set("mail.host", a.host);
  engine::Settings::Set("mail.port", std::to_string(a.port));
  engine::Settings::Set("mail.user", a.user);
  engine::Settings::Set("mail.password", a.password);
  engine::Settings::Set("mail.from", a.from);
  engine::Settings::Set("mail.to", a.to);
  engine::Settings::Set("mail.ca_file", a.caFile);
  // The two timeouts are written out here, not taken from `a`; keep them equal to the 5 and 20 in
  // Account().
  engine::Settings::Set("mail.connect_timeout", "5");
  engine::Settings::Set("mail.timeout", "20");
}

std::vector<ReceivedMail> SmtpTestServer::Mails() const {
  std::vector<ReceivedMail> mails;
  // Files are numbered from 1 without gaps, and the first number that cannot be opened ends the
  // list. A file that opens must hold complete JSON, because parse throws on anything else.
  for (int n = 1;; ++n) {
    std::ifstream in(folder_ / (std::to_string(n) + ".json"));
    if (!in) break;
    const auto j = nlohmann::json::parse(in);
    ReceivedMail m;
    m.mailFrom = j.value("mail_from", "");
    m.rcptTos = j.value("rcpt_tos", std::vector<std::string>{});
    // This key must be present but may be null, for a mail sent without a login; value() would
    // throw on null, so the type is tested first.
    m.authUser = j["auth_user"].is_string() ? j["auth_user"].get<std::string>() : "";
    m.tls = j.value("tls", false);
    m.subject = j.value("subject", "");
    m.from = j.value("from", "");
    m.to = j.value("to", "");
    m.body = j.value("body", "");
    m.raw = j.value("raw", "");
    mails.push_back(std::move(m));
  }
  return mails;
}

// Rereads the whole folder every 20 ms. On a timeout the result holds fewer than `count` mails, so
// callers check its size.
std::vector<ReceivedMail> SmtpTestServer::WaitForMails(std::size_t count, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto mails = Mails();
  while (mails.size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mails = Mails();
  }
  return mails;
}

int SmtpTestServer::ClosedPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed address asks for port 0, which lets the system choose a free one; getsockname then
  // tells which it was.
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  const int port = ntohs(addr.sin_port);
  close(s);  // bound but never listening, then closed: connects are refused
  return port;
}
