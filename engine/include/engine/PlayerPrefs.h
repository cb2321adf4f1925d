#pragma once
// The preference store: 32-bit integers and strings by key, kept across runs in an SQLite
// file in the persistent data folder. Reads come from memory; the changes of a frame are
// committed in one transaction at the end of that frame, and at quit.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  // Opens (or creates) the store file "prefs.sqlite" in `folder` and reads every key into
  // memory. Closes a store opened before. False (logged) when the file cannot be used; the
  // store then keeps working in memory.
  static bool Open(const std::string& folder);
  // Commits what is pending and closes the file.
  static void Close();

  // A key missing, or holding the other type, reads as the default.
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the pending changes in one transaction (the loop calls it at the end of a frame
  // that changed a key). False (logged once per failure) when the write failed; the changes
  // stay pending and are tried again at the next commit.
  static bool Commit();
  static bool hasPendingChanges();

  // Makes the loop commit at the end of every frame that changed a key, and at quit. The app
  // calls it once at start; calling it again replaces the earlier hooks.
  static void InstallFrameCommit();
};

}  // namespace engine
