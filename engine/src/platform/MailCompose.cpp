/*
 * Turns a mail account and a message into the complete text of one mail, headers first and body
 * after, without sending anything. Compose is the entry: it checks both addresses, then appends
 * the headers line by line, with helpers making the date, the message id and the subject safe for
 * a header. The body goes through QuotedPrintable, which splits it at line breaks and has each
 * line encoded by itself. No state is kept between calls, and wire lines end in CR LF whatever
 * breaks the body used.
 */
#include "engine/platform/Mail.h"

#include <cstring>
#include <ctime>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Only a bare local@domain reaches the envelope and the headers: no CR/LF, no spaces, no
// angle brackets or lists that could smuggle in another recipient or header.
bool IsPlainAddress(std::string_view a) {
  if (a.empty() || a.size() > 254) return false;
  const auto at = a.find('@');
  // Exactly one '@' with something on both sides: "@b", "a@" and "a@b@c" all fail here.
  if (at == std::string_view::npos || at == 0 || at + 1 == a.size() || a.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  for (unsigned char c : a) {
    if (c <= 0x20 || c >= 0x7f || std::strchr("<>()[],;:\\\"", c) != nullptr) return false;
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
  // One or two bytes are left over. One byte gives two digits and "==", two bytes give three
  // digits and "="; the missing low bits count as zero.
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

// Control characters become spaces first, so a line break in the subject cannot end the header and
// start another. Plain ASCII then goes out as it is; a single byte from 0x80 up puts the whole
// subject into an encoded word, so "é" (C3 A9) becomes "=?UTF-8?B?w6k=?=".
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
    // The form of this byte depends on its column, because a dot is only encoded at column 0. A
    // space or tab stays literal except at the end of the line, where it becomes =20 or =09, since
    // trailing blanks may be lost on the way.
    auto token = [&](std::size_t col) -> std::string {
      if (c == '.' && col == 0) return "=2E";
      if (c >= 33 && c <= 126 && c != '=') return std::string(1, static_cast<char>(c));
      if ((c == ' ' || c == '\t') && !last) return std::string(1, static_cast<char>(c));
      return fmt::format("={:02X}", c);
    };
    std::string t = token(column);
    // Column 76 is kept for the "=" of a soft break. A dot at column 75 moves to the next wire
    // line and has to be asked for again, as it now stands at column 0 and becomes "=2E".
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
    // CR LF counts as one break, a lone CR or LF as one each. A break at the very end adds no
    // empty line after it, while "\n\n" gives two empty lines.
    start = end + ((body[end] == '\r' && end + 1 < body.size() && body[end + 1] == '\n') ? 2 : 1);
  }
  return out;
}

// Day and month names come from fixed tables, so the process locale cannot change them. The time
// is taken in UTC, which is why the offset is a constant +0000.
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

// Two random numbers and the time in seconds make the id unique in practice. The domain is what
// follows the '@' in `from`, so the address must have passed IsPlainAddress before.
std::string MessageId(std::string_view from) {
  std::random_device rd;
  const auto domain = from.substr(from.find('@') + 1);
  return fmt::format("<{:08x}{:08x}.{}@{}>", rd(), rd(), std::time(nullptr), domain);
}

}  // namespace

// Throws std::invalid_argument before any text is built when either address fails the check. The
// later lines rely on that, as they put the addresses into the headers unchanged.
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
  // The empty line ends the headers; everything after it is body.
  out += "\r\n";
  out += QuotedPrintable(message.body);
  return out;
}

}  // namespace engine
