/*
 * Builds a HostFacts value from a command-line text or from the settings store, with one set of
 * checks for both. ParseHostFacts splits the text into pairs and HostFactsFromSettings turns each
 * setting into text; both hand a key and a value to ApplyPair, which checks the value and writes
 * the field. The two differ on bad input: the text is refused as a whole at its first bad pair,
 * while a bad setting is logged and its field keeps the default.
 */
#include "game/host/HostFacts.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/EscapeControlBytes.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"

namespace {

constexpr std::string_view kKnownKeys = "channel, age, reward, adproj, status, video";

// Strips spaces and tabs only, no line breaks. The result is a view into the caller's characters,
// so it must not outlive them.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view s, long long low, long long high, int* out) {
  long long value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what refuses "17x".
  // Empty text and overflow come back as an error code. *out is written only after all checks
  // pass, so a refused value leaves the field at its default; the callers' limits all fit an int,
  // which keeps the cast exact.
  if (ec != std::errc() || end != s.data() + s.size() || value < low || value > high) return false;
  *out = static_cast<int>(value);
  return true;
}

bool ParseBool(std::string_view s, bool* out) {
  // The comma expression stores the flag and then returns true. Spellings are matched exactly:
  // "True" is refused and *out stays untouched.
  if (s == "true" || s == "1" || s == "yes" || s == "on") return *out = true, true;
  if (s == "false" || s == "0" || s == "no" || s == "off") return *out = false, true;
  return false;
}

// Channel identifiers travel into logs and host answers: keep them plain.
bool IsPlainName(std::string_view s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s) {
    // Explicit ASCII ranges do not depend on the locale, and the bytes of a non-ASCII UTF-8 letter
    // fall outside them all.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.';
    if (!ok) return false;
  }
  return true;
}

// The message echoes the bad input: its control bytes are shown, never passed on.
bool Fail(std::string* error, const std::string& message) {
  // A null error pointer is accepted: the caller then gets only the false result.
  if (error) *error = engine::EscapeControlBytes(message);
  return false;
}

bool ApplyPair(HostFacts& facts, std::string_view key, std::string_view value, std::string* error) {
  if (key == "channel") {
    if (!IsPlainName(value))
      return Fail(error, fmt::format("channel=\"{}\": a channel is 1 to 64 letters, digits, '_', '-' or '.' "
                                     "(for example vivo, oppo, hw, hwedu, overseas, none)",
                                     value));
    facts.channel = std::string(value);
  } else if (key == "age") {
    if (!ParseInt(value, 0, 99, &facts.age))
      return Fail(error, fmt::format("age=\"{}\": the age rating is a whole number from 0 to 99", value));
  } else if (key == "reward") {
    if (!ParseBool(value, &facts.reward)) return Fail(error, fmt::format("reward=\"{}\": use true or false", value));
  } else if (key == "adproj") {
    if (!ParseBool(value, &facts.adProj)) return Fail(error, fmt::format("adproj=\"{}\": use true or false", value));
  } else if (key == "status") {
    if (!ParseInt(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &facts.status))
      return Fail(error, fmt::format("status=\"{}\": the status is a 32-bit whole number", value));
  } else if (key == "video") {
    // Parsed as an int first because the field is a float: "2.5" is refused, since the parse stops
    // at the dot.
    int seconds = 0;
    if (!ParseInt(value, 1, 60, &seconds))
      return Fail(error, fmt::format("video=\"{}\": the stand-in video lasts 1 to 60 whole seconds", value));
    facts.videoSeconds = static_cast<float>(seconds);
  } else {
    return Fail(error, fmt::format("unknown key \"{}\" (known keys: {})", key, kKnownKeys));
  }
  return true;
}

// A setting as text, whether the file holds it as a string, a number or a flag.
std::optional<std::string> SettingText(std::string_view key) {
  using engine::Settings;
  if (auto text = Settings::FindString(key)) return text;
  // The lowest long long stands for "no number stored", so 0 and negative settings still count as
  // present.
  constexpr long long kAbsent = std::numeric_limits<long long>::min();
  if (long long number = Settings::GetInt(key, kAbsent); number != kAbsent) return std::to_string(number);
  // Asking twice with opposite defaults tells a stored flag from a missing one: a stored flag
  // gives the same answer both times, a missing key gives false and then true.
  if (Settings::GetBool(key, false) == Settings::GetBool(key, true)) return Settings::GetBool(key) ? "true" : "false";
  return std::nullopt;
}

}  // namespace

std::optional<HostFacts> ParseHostFacts(std::string_view text, std::string* error) {
  HostFacts facts;
  text = Trim(text);
  if (text.empty()) return facts;
  std::size_t start = 0;
  // The bound includes text.size() so that a trailing comma is noticed: in "age=17," the comma is
  // at 6, start becomes 7, the size, and the empty last pair is refused.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    std::string_view pair = Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                     : comma - start));
    std::size_t eq = pair.find('=');
    if (pair.empty() || eq == std::string_view::npos) {
      Fail(error, fmt::format("\"{}\" is not a key=value pair (example: channel=vivo,age=17,reward=true)", pair));
      return std::nullopt;
    }
    // The split is at the first '=', so "channel=a=b" yields the value "a=b", which the channel
    // check refuses. Spaces around keys and values are dropped, and a repeated key overwrites the
    // earlier value.
    if (!ApplyPair(facts, Trim(pair.substr(0, eq)), Trim(pair.substr(eq + 1)), error)) return std::nullopt;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return facts;
}

std::optional<HostFacts> HostFactsFromSettings() {
  using engine::Settings;
  if (!Settings::GetBool("host.enabled", false)) return std::nullopt;
  HostFacts facts;
  // Each value goes through the same checks as the command line, so both report alike.
  auto apply = [&facts](std::string_view key, std::string_view settingKey) {
    std::optional<std::string> value = SettingText(settingKey);
    // A setting that is not there keeps its default without a warning.
    if (!value) return;
    std::string error;
    if (!ApplyPair(facts, key, *value, &error))
      engine::Log::Warning(fmt::format("settings {}: {}; using the default", settingKey, error));
  };
  apply("channel", "host.channel");
  apply("age", "host.age");
  apply("reward", "host.reward");
  apply("adproj", "host.adproj");
  apply("status", "host.status");
  apply("video", "host.video_seconds");
  return facts;
}
