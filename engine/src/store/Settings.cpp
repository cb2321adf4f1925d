/*
 * Keeps settings as one flat map of dotted keys read from a TOML file, under a second map of
 * values set at run time, which win over the file. Load reads the file and hands its text to
 * LoadText, which checks size and nesting before it parses and flattens the tables. The getters go
 * through FindString, which turns a stored value into text; the number and bool getters parse that
 * text and, when it does not fit, warn and return the caller's fallback. All of it shares one
 * static state.
 */
#include "engine/store/Settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "engine/core/EscapeControlBytes.h"
#include "engine/core/Log.h"
#include "engine/store/SafeFile.h"

namespace engine {
namespace {

using Value = std::variant<std::string, long long, double, bool>;

// Loading replaces `file` and `warned` but leaves `overrides` alone, so a value given through Set
// outlives a reload. The std::less<> comparators let a string_view be looked up without building a
// std::string.
struct SettingsState {
  std::map<std::string, Value, std::less<>> file;
  std::map<std::string, std::string, std::less<>> overrides;
  std::string path;
  // Keys whose value of the wrong type was already named in a warning.
  std::set<std::string, std::less<>> warned;
  std::set<std::string, std::less<>> asked;
};
SettingsState& St() {
  static SettingsState state;
  return state;
}

// Joins table names and key with dots: `width` inside [window] is stored as `window.width`.
// Arrays, dates and times are passed over and later read as absent. If two entries give the same
// name, the one visited last stays.
void Flatten(const toml::table& table, const std::string& prefix, std::map<std::string, Value, std::less<>>& out) {
  for (const auto& [key, node] : table) {
    std::string name = prefix.empty() ? std::string(key.str()) : prefix + "." + std::string(key.str());
    if (const auto* sub = node.as_table()) {
      Flatten(*sub, name, out);
    } else if (const auto* s = node.as_string()) {
      out[name] = s->get();
    } else if (const auto* i = node.as_integer()) {
      out[name] = static_cast<long long>(i->get());
    } else if (const auto* f = node.as_floating_point()) {
      out[name] = f->get();
    } else if (const auto* b = node.as_boolean()) {
      out[name] = b->get();
    }
  }
}

// How deeply the text can nest tables and arrays, counted before any parsing: the parser
// and the flattening both go one level deeper for each part of a dotted key, so a header of
// 50,000 parts would overflow the stack. The count errs high (every bare dot of a line counts
// as one more level), never low; real settings files stay far under the limit.
std::size_t NestingDepth(std::string_view text) {
  // Brackets and dots inside comments and strings nest nothing, so the scan tracks where it is and
  // counts only in Code.
  enum class In { Code, Comment, Basic, Literal, MultiBasic, MultiLiteral };
  In in = In::Code;
  std::vector<std::size_t> open;  // the dots seen when each open bracket was opened
  std::size_t dots = 0;           // bare dots of the statement (or header) being read
  std::size_t headerDots = 0;     // those of the latest [table] header
  std::size_t lineDots = 0;
  bool headerLine = false;
  bool lineStart = true;
  std::size_t deepest = 0;
  const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (in) {
      case In::Comment:
        // Stepping back makes the loop read the newline again as code, where the counts of a
        // finished statement are reset.
        if (c == '\n') in = In::Code, --i;  // the line end itself is code
        continue;
      case In::Basic:
        if (c == '\\') ++i;
        else if (c == '"' || c == '\n') in = In::Code;
        continue;
      case In::Literal:
        if (c == '\'' || c == '\n') in = In::Code;
        continue;
      case In::MultiBasic:
        if (c == '\\') ++i;
        else if (text.substr(i, 3) == "\"\"\"") in = In::Code, i += 2;
        continue;
      case In::MultiLiteral:
        if (text.substr(i, 3) == "'''") in = In::Code, i += 2;
        continue;
      case In::Code:
        break;
    }
    // Only a '[' that comes first on its line, with no bracket open, starts a header; one after
    // `=` opens an array.
    const bool first = lineStart && c != ' ' && c != '\t';
    if (first) lineStart = false;
    switch (c) {
      case '#': in = In::Comment; break;
      case '"': in = text.substr(i, 3) == "\"\"\"" ? (i += 2, In::MultiBasic) : In::Basic; break;
      case '\'': in = text.substr(i, 3) == "'''" ? (i += 2, In::MultiLiteral) : In::Literal; break;
      case '[':
      case '{':
        if (first && open.empty() && c == '[') headerLine = true;
        open.push_back(dots);
        break;
      case ']':
      case '}':
        if (!open.empty()) open.pop_back();
        break;
      // A comma starts a sibling, so the dots return to what they were at the enclosing bracket:
      // in { a.b = 1, c.d = 2 } both keys count one dot, not one and then two.
      case ',': dots = open.empty() ? 0 : open.back(); break;
      case '.':
        if (!(std::isdigit(static_cast<unsigned char>(at(i - 1))) && std::isdigit(static_cast<unsigned char>(at(i + 1)))))
          ++dots, ++lineDots;
        break;
      case '\n':
        if (open.empty()) {
          if (headerLine) headerDots = lineDots;
          dots = lineDots = 0;
          headerLine = false;
        }
        lineStart = true;
        break;
      default: break;
    }
    // After the header [a.b], the line c.d = [[1]] peaks at 1 header dot + 1 dot of its own + 2
    // open brackets + 1 = 5. On a header line headerDots still belongs to the table before, so it
    // is left out.
    deepest = std::max(deepest, (headerLine ? 0 : headerDots) + dots + open.size() + 1);
  }
  return deepest;
}

std::string Shown(const Value& v) {
  if (const auto* text = std::get_if<std::string>(&v)) return "\"" + EscapeControlBytes(*text) + "\"";
  if (const auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return fmt::format("{}", *d);
  return std::get<bool>(v) ? "true" : "false";
}

// A value of the wrong type is named once, so a mistyped setting is found and not ignored.
// `problem` says what is wrong with it ("is not a whole number").
template <typename T>
void WarnUnusable(std::string_view key, std::string_view problem, const T& fallback) {
  auto& s = St();
  // Once marked, the key stays silent until a load, Clear or Set forgets it.
  if (s.warned.count(key)) return;
  s.warned.emplace(key);
  std::string value;
  if (auto it = s.overrides.find(key); it != s.overrides.end()) {
    value = "\"" + EscapeControlBytes(it->second) + "\"";
  } else if (auto f = s.file.find(key); f != s.file.end()) {
    value = Shown(f->second);
  }
  Log::Warning(fmt::format("Settings: {} = {} {}; the default {} is used", EscapeControlBytes(key), value, problem,
                           fallback));
}

const Value* FindValue(std::string_view key) {
  auto& s = St();
  auto it = s.file.find(key);
  return it == s.file.end() ? nullptr : &it->second;
}

}  // namespace

// The old file values go before any check, so a refused text leaves the defaults and the
// overrides, never values of the previous file. The stored path is not touched.
bool Settings::LoadText(std::string_view text, std::string_view origin) {
  auto& s = St();
  s.file.clear();
  s.warned.clear();
  const std::string shownOrigin = EscapeControlBytes(origin);
  if (text.size() > kMaxFileBytes) {
    Log::Error(fmt::format("Settings: file {} is larger than {} bytes; the game starts with the default settings",
                           shownOrigin, kMaxFileBytes));
    return false;
  }
  if (NestingDepth(text) > kMaxNesting) {
    Log::Error(fmt::format("Settings: file {} nests tables or arrays deeper than {} levels; the game starts with the "
                           "default settings",
                           shownOrigin, kMaxNesting));
    return false;
  }
  try {
    toml::table table = toml::parse(text, origin);
    Flatten(table, "", s.file);
    return true;
  } catch (const toml::parse_error& error) {
    Log::Error(fmt::format("Settings: file {} line {}: {}; the game starts with the default settings", shownOrigin,
                           error.source().begin.line, EscapeControlBytes(error.description())));
    s.file.clear();
    return false;
  }
}

// The path is stored even when reading fails, so path() names the file that was looked for. A
// missing file counts as success, with or without the warning; other read errors and refused text
// give false.
bool Settings::Load(const std::string& path, bool warnIfMissing) {
  auto& s = St();
  s.path = path;
  s.file.clear();
  s.warned.clear();
  std::string text;
  try {
    text = ReadRegularFile(path, kMaxFileBytes, "the settings file");
  } catch (const std::system_error& e) {
    // Only a name that leads nowhere is a missing file; a link loop or a name too long for
    // the system is a file that cannot be read, and says so.
    if (e.code() == std::errc::no_such_file_or_directory || e.code() == std::errc::not_a_directory) {
      if (warnIfMissing)
        Log::Warning(fmt::format("Settings: file {} does not exist; the game starts with the default settings",
                                 EscapeControlBytes(path)));
      return true;
    }
    Log::Error(fmt::format("Settings: file {}: {}; the game starts with the default settings", EscapeControlBytes(path),
                           e.what()));
    return false;
  }
  return LoadText(text, path);
}

// The overrides go too, unlike on a load; the record of keys asked for stays.
void Settings::Clear() {
  St().file.clear();
  St().overrides.clear();
  St().path.clear();
  St().warned.clear();
}

const std::string& Settings::path() { return St().path; }

// Notes the key, found or not, then answers from the overrides before the file. Values come back
// as text whatever their type: 1920 as "1920", true as "true", 0.5 as "0.500000" from
// std::to_string.
std::optional<std::string> Settings::FindString(std::string_view key) {
  auto& s = St();
  if (s.asked.find(key) == s.asked.end()) s.asked.emplace(key);
  if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
  const Value* v = FindValue(key);
  if (!v) return std::nullopt;
  if (auto* str = std::get_if<std::string>(v)) return *str;
  if (auto* i = std::get_if<long long>(v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(v)) return std::to_string(*d);
  return std::get<bool>(*v) ? std::string("true") : std::string("false");
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
  auto v = FindString(key);
  return v ? *v : std::string(fallback);
}

// The whole text has to be a number: a file value of 2.0 arrives as "2.000000", parsing stops at
// the point, and the fallback is returned.
long long Settings::GetInt(std::string_view key, long long fallback) {
  auto v = FindString(key);
  if (!v) return fallback;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so a value left from an
  // earlier call would look like an overflow.
  errno = 0;
  long long n = std::strtoll(v->c_str(), &end, 10);
  // For an empty text `end` also points at the terminator, hence the separate test.
  const bool whole = end && *end == '\0' && !v->empty();
  if (whole && errno == 0) return n;
  // A whole number too large (or small) to hold would otherwise read as the largest one.
  WarnUnusable(key, whole && errno == ERANGE ? "is out of range" : "is not a whole number", fallback);
  return fallback;
}

// An integer 1 or 0 in the file works too, because FindString gives it as "1" or "0". The
// comparison is exact, so "True" is refused with a warning.
bool Settings::GetBool(std::string_view key, bool fallback) {
  auto v = FindString(key);
  if (!v) return fallback;
  if (*v == "true" || *v == "1" || *v == "yes" || *v == "on") return true;
  if (*v == "false" || *v == "0" || *v == "no" || *v == "off") return false;
  WarnUnusable(key, "is not true or false", fallback);
  return fallback;
}

double Settings::GetFloat(std::string_view key, double fallback) {
  auto v = FindString(key);
  if (!v) return fallback;
  char* end = nullptr;
  double d = std::strtod(v->c_str(), &end);
  if (end && *end == '\0' && !v->empty()) return d;
  WarnUnusable(key, "is not a number", fallback);
  return fallback;
}

std::vector<std::string> Settings::KeysAskedFor() { return {St().asked.begin(), St().asked.end()}; }

void Settings::Set(std::string_view key, std::string value) {
  St().overrides[std::string(key)] = std::move(value);
  // Forgetting the warning lets an unusable new value be named again.
  if (auto it = St().warned.find(key); it != St().warned.end()) St().warned.erase(it);
}

// A variable that is set but empty counts as absent. When the variable supplies the value, the key
// is not noted as asked for.
std::string Settings::GetSecret(std::string_view key, const char* environmentVariable) {
  if (environmentVariable)
    if (const char* v = std::getenv(environmentVariable); v && *v) return v;
  return GetString(key);
}

// Empty variables are treated as unset; with neither directory known, the path is relative to the
// working directory.
std::string Settings::DefaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/gloopery/settings.toml";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/gloopery/settings.toml";
  return "settings.toml";
}

}  // namespace engine
