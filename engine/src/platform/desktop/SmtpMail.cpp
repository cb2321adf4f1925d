/*
 * Sends one mail over SMTP and reports the outcome as a result, not an exception, for a bad
 * account or a message that cannot be composed. Send first checks the account and composes the
 * whole text, and only then creates a curl handle, so the early returns have nothing to release.
 * The transfer runs on the calling thread and blocks it until it ends or times out, while
 * ReadUpload feeds curl the text piece by piece.
 */
#include "platform/desktop/DesktopServices.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>

namespace engine::platform {
namespace {

// ASCII control characters, among them the CR and LF that end a line in SMTP. Bytes from 0x80 up
// pass, so UTF-8 text is not refused.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The host is pasted into a URL, where characters such as '/', '@' or '?' would change which part
// is the server. The colon is let through for IPv6 addresses.
bool IsPlainHost(std::string_view h) {
  if (h.empty() || h.size() > 253) return false;
  for (unsigned char c : h) {
    if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':')) return false;
  }
  return true;
}

// A read position in text owned by someone else: the string behind data must outlive the transfer.
struct Upload {
  std::string_view data;
  std::size_t offset = 0;
};

// Called by curl whenever it wants more to send. It copies what fits, and once offset reaches the
// end it returns 0, which tells curl the mail is complete.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* up = static_cast<Upload*>(user);
  const std::size_t n = std::min(size * count, up->data.size() - up->offset);
  std::memcpy(buffer, up->data.data() + up->offset, n);
  up->offset += n;
  return n;
}

// curl's global setup must run once before any handle is made; call_once also makes a second
// thread wait until it is done.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Plain-text mail over SMTP with libcurl: STARTTLS is required, the server's certificate is
// checked, the account logs in, with the account's connect and total timeouts.
class SmtpMail final : public MailService {
 public:
  MailResult Send(const MailAccount& account, const MailMessage& message) override {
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
      // Compose throws invalid_argument for what it refuses; its text becomes the error.
      text = Mail::Compose(account, message);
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
    // Without a file of its own, the account relies on curl's default certificate authorities.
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
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
      result.sent = true;
    } else {
      // The buffer holds curl's detailed reason; when curl left it empty, the general text stands
      // in.
      result.error = fmt::format("{} ({}:{}): {}", curl_easy_strerror(rc), account.host, account.port,
                                 errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc));
    }
    // curl does not copy the recipient list, so it is freed only after the transfer.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return result;
  }
};

}  // namespace

std::shared_ptr<MailService> MakeSmtpMail() { return std::make_shared<SmtpMail>(); }

}  // namespace engine::platform
