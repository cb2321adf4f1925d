/*
 * Sorts ad event texts into kinds and extracts the amount and currency from a reward text.
 * ParseRewardApproved cuts the text at its bars and passes the second part to ParseDecimal; both
 * report bad input by throwing.
 */
#include "game/host/AdEventText.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

namespace {

// Empty parts are kept: "A||B" gives "A", "" and "B", and a text without a bar gives one part. The
// parts are views into the text, so it must outlive them.
std::vector<std::string_view> SplitAtBars(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A decimal number with optional surrounding blanks and an optional sign.
int ParseDecimal(std::string_view s) {
  // Keeps the untrimmed text for the error messages.
  std::string_view original = s;
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  long long value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars accepts a minus itself, so a second sign as in "--5" or "+-5" must be refused here,
  // along with a lone sign and trailing characters as in "12x".
  if (s.empty() || ec == std::errc::invalid_argument || end != s.data() + s.size() || s.front() == '-')
    throw std::invalid_argument(fmt::format("the reward amount \"{}\" is not a decimal number", original));
  if (negative) value = -value;
  // The wider type lets "-2147483648" pass while "2147483648" is refused. Digits too long even for
  // that type leave value at 0, so ec is tested too.
  if (ec == std::errc::result_out_of_range || value < INT32_MIN || value > INT32_MAX)
    throw std::invalid_argument(fmt::format("the reward amount \"{}\" is out of range", original));
  return static_cast<int>(value);
}

}  // namespace

AdEventKind ClassifyAdEvent(std::string_view text) {
  if (text.find(kRewardApprovedEvent) != std::string_view::npos) return AdEventKind::Reward;
  if (text == "DISPLAYEDINTER" || text == "VIDEOBEGAN") return AdEventKind::Began;
  if (text == "HIDDENINTER" || text == "VIDEOSTOPPED") return AdEventKind::Stopped;
  return AdEventKind::Other;
}

RewardApproved ParseRewardApproved(std::string_view text) {
  std::vector<std::string_view> parts = SplitAtBars(text);
  if (parts.size() < 2)
    throw std::out_of_range(fmt::format("the reward text \"{}\" has no amount after '|'", text));
  RewardApproved reward;
  // Parsed before the currency is looked for, so "X|abc" fails for its amount, not for the missing
  // currency.
  reward.amount = ParseDecimal(parts[1]);
  if (parts.size() < 3)
    throw std::out_of_range(fmt::format("the reward text \"{}\" has no currency after the amount", text));
  reward.currency = std::string(parts[2]);
  return reward;
}
