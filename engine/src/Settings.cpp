/*
 * Holds the program's settings in one shared state with two layers: values read from a TOML file
 * and overrides put in by Set. Load reads the file and passes its text to LoadText, which flattens
 * nested tables into dotted keys. The typed getters go through FindString, which turns a value
 * into text with overrides first, and then parse that text. A getter answers with the caller's
 * fallback when the key is missing or its text does not parse.
 */
#include "engine/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <variant>

#include <toml++/toml.h>

#include "engine/Log.h"

namespace engine {
namespace {

using Value = std::variant<std::string, long long, double, bool>;

struct SettingsState {
  std::map<std::string, Value, std::less<>> file;
  std::map<std::string, std::string, std::less<>> overrides;
  std::string path;
};
SettingsState& St() {
  static SettingsState state;
  return state;
}

// Recurses into tables and joins the names with dots: volume = 3 under [audio] becomes
// "audio.volume" holding 3. Arrays and dates match no branch and are left out.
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

const Value* FindValue(std::string_view key) {
  auto& s = St();
  auto it = s.file.find(key);
  return it == s.file.end() ? nullptr : &it->second;
}

}  // namespace

// Replaces the whole file layer but leaves the overrides. On a parse error the layer ends up
// empty, so no values of an earlier file linger.
bool Settings::LoadText(std::string_view text, std::string_view origin) {
  auto& s = St();
  s.file.clear();
  try {
    toml::table table = toml::parse(text, origin);
    Flatten(table, "", s.file);
    return true;
  } catch (const toml::parse_error& error) {
    std::ostringstream message;
    message << "Settings file " << origin << " line " << error.source().begin.line << ": " << error.description()
            << "; the game starts with the default settings";
    Log::Error(message.str());
    s.file.clear();
    return false;
  }
}

bool Settings::Load(const std::string& path) {
  St().path = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    St().file.clear();
    // Only a file that exists but can't be opened is an error; a missing one counts as a
    // successful load with no values.
    if (std::filesystem::exists(path)) {
      Log::Error("Settings file " + path + " could not be read; the game starts with the default settings");
      return false;
    }
    return true;  // no file: the defaults
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), path);
}

void Settings::Clear() {
  St().file.clear();
  St().overrides.clear();
  St().path.clear();
}

const std::string& Settings::path() { return St().path; }

std::optional<std::string> Settings::FindString(std::string_view key) {
  auto& s = St();
  if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
  const Value* v = FindValue(key);
  if (!v) return std::nullopt;
  if (auto* str = std::get_if<std::string>(v)) return *str;
  if (auto* i = std::get_if<long long>(v)) return std::to_string(*i);
  // std::to_string writes six decimals, so 0.5 comes back as "0.500000" and 0.0000001 as
  // "0.000000". GetFloat sees that rounding too.
  if (auto* d = std::get_if<double>(v)) return std::to_string(*d);
  return std::get<bool>(*v) ? std::string("true") : std::string("false");
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
  auto v = FindString(key);
  return v ? *v : std::string(fallback);
}

long long Settings::GetInt(std::string_view key, long long fallback) {
  auto v = FindString(key);
  if (!v) return fallback;
  char* end = nullptr;
  long long n = std::strtoll(v->c_str(), &end, 10);
  // The number must reach the end of the text: "12" gives 12, while "12px", an empty text or a
  // file value of 3.0 (held as "3.000000") gives the fallback.
  return end && *end == '\0' && !v->empty() ? n : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) {
  auto v = FindString(key);
  if (!v) return fallback;
  // The words match in lower case only, so "True" gives the fallback. An integer 1 in the file
  // arrives as "1" and counts as true.
  if (*v == "true" || *v == "1" || *v == "yes" || *v == "on") return true;
  if (*v == "false" || *v == "0" || *v == "no" || *v == "off") return false;
  return fallback;
}

double Settings::GetFloat(std::string_view key, double fallback) {
  auto v = FindString(key);
  if (!v) return fallback;
  char* end = nullptr;
  double d = std::strtod(v->c_str(), &end);
  return end && *end == '\0' && !v->empty() ? d : fallback;
}

void Settings::Set(std::string_view key, std::string value) { St().overrides[std::string(key)] = std::move(value); }

std::string Settings::GetSecret(std::string_view key, const char* environmentVariable) {
  // A variable that is set but empty counts as absent, and the lookup goes on to the overrides and
  // the file.
  if (environmentVariable)
    if (const char* v = std::getenv(environmentVariable); v && *v) return v;
  return GetString(key);
}

std::string Settings::DefaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/gloopery/settings.toml";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/gloopery/settings.toml";
  return "settings.toml";
}

}  // namespace engine
