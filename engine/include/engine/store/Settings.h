#pragma once
// The settings file: one TOML file of values that belong to this installation, not to the
// code (the mail account, web addresses, the ad kit's key and placement, the host bridge's
// test mode). Keys are dotted paths ("mail.host"). Secrets may also come from the
// environment.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
 public:
  // Larger files, or deeper nesting of tables and arrays, are refused before parsing.
  static constexpr std::size_t kMaxFileBytes = 64u << 10;
  static constexpr std::size_t kMaxNesting = 32;

  // Reads the file. No file means the defaults (named in a warning when `warnIfMissing`: a
  // file the player chose); a broken file (or a folder, a pipe, a device, a link loop, a
  // name too long, a file over the limits) logs one error naming the file (and the line),
  // and the defaults stay. Returns false only for a broken file. Never throws.
  static bool Load(const std::string& path, bool warnIfMissing = false);
  // Reads TOML text (tests); `origin` names it in messages.
  static bool LoadText(std::string_view text, std::string_view origin);
  static void Clear();
  static const std::string& path();

  static std::optional<std::string> FindString(std::string_view key);
  // A value that is there but of the wrong type gives the fallback and is named in one
  // warning (once per key until the settings change).
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static long long GetInt(std::string_view key, long long fallback = 0);
  static bool GetBool(std::string_view key, bool fallback = false);
  static double GetFloat(std::string_view key, double fallback = 0.0);
  // Every key the code asked for since the start (sorted): the example file is checked
  // against it.
  static std::vector<std::string> KeysAskedFor();
  // A command-line or test value that wins over the file.
  static void Set(std::string_view key, std::string value);

  // A secret: the environment variable first, else the settings key. Never logged.
  static std::string GetSecret(std::string_view key, const char* environmentVariable);

  // The settings file's default place: $XDG_CONFIG_HOME/gloopery/settings.toml.
  static std::string DefaultPath();
};

}  // namespace engine
