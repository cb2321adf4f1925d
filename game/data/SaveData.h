#pragma once
// Reads and writes the slime file "CharacterData.txt" in the persistent data folder. Every
// change is a whole-file read-modify-write: LoadSlimes, change the root, SaveSlimes.
// Errors are reported by mail ("LoadCharacter", "SaveCharacter") and never thrown.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/data/UserSlimes.h"

class SaveData : public engine::Component {
 public:
  inline static const char* kFileName = "CharacterData.txt";
  // The largest slime file the game reads: 4 MiB, about 24,000 slimes at the 170 bytes or so
  // the game writes for one (the catalogue shows 10,000), read in about 25 ms. A larger file
  // is reported as too large and left as it is; the next save keeps it aside whole first, so
  // nothing in it is lost, and no frame waits for a file without end.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  // The slime file's full path; set again at every save and load.
  static std::string dataPath;

  // Writes the whole root crash-safely. An unreadable file in the way is first kept aside
  // under a new name beside it.
  static void SaveSlimes(const UserSlimes& userSlimes);
  // A new root read from the file, or null: no file yet (an empty one is then created) or
  // a broken file (reported; the file is left as it is).
  static std::shared_ptr<UserSlimes> LoadSlimes();

  // The persistent data folder joined with "CharacterData.txt".
  static std::string DefaultPath();

  void Awake() override;

 private:
  static void SaveCharacter(const UserSlimes& data, const std::string& path);
  static std::shared_ptr<UserSlimes> LoadCharacter(const std::string& path);
};
