#include "engine/platform/Mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Settings.h"

namespace engine {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Only a bare local@domain reaches the envelope and the headers: no CR/LF, no spaces, no
// angle brackets or lists that could smuggle in another recipient or header.
bool IsPlainAddress(std::string_view a) {
  if (a.empty() || a.size() > 254) return false;
  const auto at = a.find('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == a.size() || a.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  for (unsigned char c : a) {
    if (c <= 0x20 || c >= 0x7f || std::strchr("<>()[],;:\\\"", c) != nullptr) return false;
  }
  return true;
}

bool IsPlainHost(std::string_view h) {
  if (h.empty() || h.size() > 253) return false;
  for (unsigned char c : h) {
    if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':')) return false;
  }
  return true;
}

std::string Base64(std::string_view in) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < in.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string SubjectHeader(std::string_view subject) {
  std::string clean;
  bool ascii = true;
  for (unsigned char c : subject) {
    clean += IsControl(c) ? ' ' : static_cast<char>(c);
    if (c >= 0x80) ascii = false;
  }
  if (ascii) return clean;
  return fmt::format("=?UTF-8?B?{}?=", Base64(clean));
}

// One body line as quoted-printable wire lines of at most 76 characters. A dot that would
// begin a wire line is encoded too, so no server can take it for the end of the data.
void AppendQuotedPrintableLine(std::string& out, std::string_view line) {
  std::size_t column = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    const bool last = i + 1 == line.size();
    auto token = [&](std::size_t col) -> std::string {
      if (c == '.' && col == 0) return "=2E";
      if (c >= 33 && c <= 126 && c != '=') return std::string(1, static_cast<char>(c));
      if ((c == ' ' || c == '\t') && !last) return std::string(1, static_cast<char>(c));
      return fmt::format("={:02X}", c);
    };
    std::string t = token(column);
    if (column + t.size() > 75) {
      out += "=\r\n";
      column = 0;
      t = token(0);
    }
    out += t;
    column += t.size();
  }
  out += "\r\n";
}

std::string QuotedPrintable(std::string_view body) {
  std::string out;
  std::size_t start = 0;
  while (start < body.size()) {
    const std::size_t end = body.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      AppendQuotedPrintableLine(out, body.substr(start));
      break;
    }
    AppendQuotedPrintableLine(out, body.substr(start, end - start));
    start = end + ((body[end] == '\r' && end + 1 < body.size() && body[end + 1] == '\n') ? 2 : 1);
  }
  return out;
}

std::string DateHeader() {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return fmt::format("{}, {:02} {} {} {:02}:{:02}:{:02} +0000", kDays[utc.tm_wday], utc.tm_mday, kMonths[utc.tm_mon],
                     utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

std::string MessageId(std::string_view from) {
  std::random_device rd;
  const auto domain = from.substr(from.find('@') + 1);
  return fmt::format("<{:08x}{:08x}.{}@{}>", rd(), rd(), std::time(nullptr), domain);
}

struct Upload {
  std::string_view data;
  std::size_t offset = 0;
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* up = static_cast<Upload*>(user);
  const std::size_t n = std::min(size * count, up->data.size() - up->offset);
  std::memcpy(buffer, up->data.data() + up->offset, n);
  up->offset += n;
  return n;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Job {
  MailAccount account;
  MailMessage message;
  std::function<void(const MailResult&)> done;
};

// Ends a job, sent or refused: a mail that was not sent is a warning, then the job's
// completion hears of it; a completion that throws is a warning too, not an escape.
void Finish(const Job& job, const MailResult& result) {
  if (!result.sent) Log::Warning(fmt::format("Mail: \"{}\" was not sent: {}", job.message.subject, result.error));
  if (job.done) {
    try {
      job.done(result);
    } catch (...) {
      Log::Warning("Mail: the completion of a send failed");
    }
  }
}

class Worker {
 public:
  // False, and the job untouched, when kMaxWaitingMails are already waiting.
  bool Push(Job& job) {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= static_cast<std::size_t>(Mail::kMaxWaitingMails)) return false;
    queue_.push_back(std::move(job));
    if (!started_) {
      started_ = true;
      // Never joined: the worker lives as long as the process and sleeps when idle.
      std::thread([this] { Run(); }).detach();
    }
    wake_.notify_one();
    return true;
  }

  bool WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && busy_ == 0; });
  }

  struct Unsent {
    std::deque<Job> waiting;
    bool sending = false;
    std::string sendingSubject;
  };
  // Takes every mail that has not started out of the queue, and names the one being sent.
  Unsent TakeUnsent() {
    std::lock_guard lock(mutex_);
    Unsent unsent;
    unsent.waiting.swap(queue_);
    unsent.sending = busy_ > 0;
    if (unsent.sending) unsent.sendingSubject = sending_;
    return unsent;
  }

 private:
  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !queue_.empty(); });
        job = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        sending_ = job.message.subject;
      }
      const MailResult result = Mail::SendNow(job.account, job.message);
      Finish(job, result);
      {
        std::lock_guard lock(mutex_);
        --busy_;
      }
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  int busy_ = 0;
  std::string sending_;
  bool started_ = false;
};

// The network library reads 0 as "no limit": a hanging server would then hold every later
// report for ever.
int TimeoutSetting(std::string_view key, int fallback) {
  const long long seconds = Settings::GetInt(key, fallback);
  return seconds >= 1 && seconds <= 3600 ? static_cast<int>(seconds) : fallback;
}

Worker& TheWorker() {
  static Worker* worker = new Worker;  // outlives static destruction on purpose
  return *worker;
}

}  // namespace

MailAccount MailAccount::FromSettings() {
  MailAccount a;
  a.host = Settings::GetString("mail.host");
  a.port = static_cast<int>(Settings::GetInt("mail.port", 587));
  a.user = Settings::GetString("mail.user");
  a.password = Settings::GetSecret("mail.password", "GLOOPERY_MAIL_PASSWORD");
  a.from = Settings::GetString("mail.from");
  a.to = Settings::GetString("mail.to");
  a.caFile = Settings::GetString("mail.ca_file");
  a.connectTimeoutSeconds = TimeoutSetting("mail.connect_timeout", a.connectTimeoutSeconds);
  a.totalTimeoutSeconds = TimeoutSetting("mail.timeout", a.totalTimeoutSeconds);
  return a;
}

std::string Mail::Compose(const MailAccount& account, const MailMessage& message) {
  if (!IsPlainAddress(account.from)) throw std::invalid_argument("the sender address (mail.from) is not a plain address");
  if (!IsPlainAddress(account.to)) throw std::invalid_argument("the recipient address (mail.to) is not a plain address");
  std::string out;
  out += fmt::format("Date: {}\r\n", DateHeader());
  out += fmt::format("From: <{}>\r\n", account.from);
  out += fmt::format("To: <{}>\r\n", account.to);
  out += fmt::format("Message-ID: {}\r\n", MessageId(account.from));
  out += fmt::format("Subject: {}\r\n", SubjectHeader(message.subject));
  out += "MIME-Version: 1.0\r\n";
  out += "Content-Type: text/plain; charset=UTF-8\r\n";
  out += "Content-Transfer-Encoding: quoted-printable\r\n";
  out += "\r\n";
  out += QuotedPrintable(message.body);
  return out;
}

MailResult Mail::SendNow(const MailAccount& account, const MailMessage& message) {
  MailResult result;
  if (account.host.empty() || account.user.empty() || account.from.empty() || account.to.empty()) {
    result.error = "the mail account is not configured (mail.host, mail.user, mail.from, mail.to)";
    return result;
  }
  if (!IsPlainHost(account.host)) {
    result.error = "the mail server name (mail.host) is not a plain host name";
    return result;
  }
  if (account.port <= 0 || account.port > 65535) {
    result.error = fmt::format("the mail port {} is not a port number", account.port);
    return result;
  }
  for (unsigned char c : account.user) {
    if (IsControl(c)) {
      result.error = "the mail user name (mail.user) holds control characters";
      return result;
    }
  }
  std::string text;
  try {
    text = Compose(account, message);
  } catch (const std::invalid_argument& e) {
    result.error = e.what();
    return result;
  }

  GlobalInit();
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "could not start the mail client";
    return result;
  }
  const bool ipv6 = account.host.find(':') != std::string::npos;
  const std::string url = fmt::format("smtp://{}{}{}:{}", ipv6 ? "[" : "", account.host, ipv6 ? "]" : "", account.port);
  const std::string mailFrom = fmt::format("<{}>", account.from);
  curl_slist* recipients = curl_slist_append(nullptr, fmt::format("<{}>", account.to).c_str());
  Upload upload{text};
  char errorBuffer[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
  // STARTTLS or nothing: the login and the report never cross the network in clear.
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!account.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, account.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_USERNAME, account.user.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, account.password.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(account.connectTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(account.totalTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

  const CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK) {
    result.sent = true;
  } else {
    result.error = fmt::format("{} ({}:{}): {}", curl_easy_strerror(rc), account.host, account.port,
                               errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc));
  }
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  return result;
}

void Mail::Send(MailAccount account, MailMessage message, std::function<void(const MailResult&)> done) {
  static std::once_flag quitWait;
  std::call_once(quitWait, [] {
    // A report made just before quitting still gets a few seconds to go out.
    Runtime::Get().AddQuitHook([] { Mail::FinishAtQuit(std::chrono::seconds(5)); });
  });
  Job job{std::move(account), std::move(message), std::move(done)};
  if (TheWorker().Push(job)) return;
  MailResult result;
  result.error = "too many mails are waiting to be sent";
  Finish(job, result);
}

bool Mail::WaitIdle(std::chrono::milliseconds timeout) { return TheWorker().WaitIdle(timeout); }

int Mail::FinishAtQuit(std::chrono::milliseconds limit) {
  if (TheWorker().WaitIdle(limit)) return 0;
  const Worker::Unsent unsent = TheWorker().TakeUnsent();
  for (const Job& job : unsent.waiting)
    Log::Warning(fmt::format("Mail: \"{}\" was dropped at quit: it was still waiting to be sent", job.message.subject));
  if (unsent.sending)
    Log::Warning(fmt::format("Mail: \"{}\" was dropped at quit: its send had not finished", unsent.sendingSubject));
  return static_cast<int>(unsent.waiting.size()) + (unsent.sending ? 1 : 0);
}

}  // namespace engine
