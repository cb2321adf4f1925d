#include "game/data/SaveData.h"

#include <sys/stat.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/store/SafeFile.h"
#include "game/data/SlimeFileFormat.h"
#include "game/diagnostics/StaticScript.h"

namespace fs = std::filesystem;

std::string SaveData::dataPath;

namespace {

// Plain reads of a regular file only, so a failed read (a folder in the way, a bad disk) is
// reported as what it is instead of coming back as a short or empty text, and a pipe in the
// way cannot hang the frame. A file over the cap is refused before a byte is read.
std::string ReadWholeFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<unsigned long long>(st.st_size) > SaveData::kMaxFileBytes)
    throw std::runtime_error(fmt::format(
        "the slime file is {:.1f} MiB, more than the {} MiB the game reads (about 24,000 slimes); it is left as it "
        "is and kept aside whole before the next save",
        static_cast<double>(st.st_size) / (1u << 20), SaveData::kMaxFileBytes >> 20));
  return engine::ReadRegularFile(path, SaveData::kMaxFileBytes, "the slime file");
}

// The file this process last read or wrote whole and well. A file still exactly that one (same
// inode, size and change time) needs no second reading before it is replaced.
struct KnownGood {
  std::string path;
  struct stat st {};
};
KnownGood knownGood;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

void RememberGood(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    knownGood = {path, st};
  } else {
    knownGood = {};
  }
}

bool IsKnownGood(const std::string& path) {
  struct stat st {};
  return !knownGood.path.empty() && knownGood.path == path && ::stat(path.c_str(), &st) == 0 && SameFile(st, knownGood.st);
}

// True when a file is at `path` that holds something but cannot be read as slimes: it must
// not be replaced before it is kept aside, or every slime in it would be lost. An empty
// file holds nothing to keep.
bool HoldsUnreadableSlimes(const std::string& path) {
  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  if (ec || !fs::exists(status)) return false;
  if (fs::is_regular_file(status) && fs::file_size(path, ec) == 0 && !ec) return false;
  if (IsKnownGood(path)) return false;
  try {
    ReadSlimeFile(ReadWholeFile(path));
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace

std::string SaveData::DefaultPath() {
  return (fs::path(engine::Application::persistentDataPath()) / kFileName).string();
}

void SaveData::Awake() { dataPath = DefaultPath(); }

void SaveData::SaveSlimes(const UserSlimes& userSlimes) {
  dataPath = DefaultPath();
  SaveCharacter(userSlimes, dataPath);
}

std::shared_ptr<UserSlimes> SaveData::LoadSlimes() {
  dataPath = DefaultPath();
  return LoadCharacter(dataPath);
}

void SaveData::SaveCharacter(const UserSlimes& data, const std::string& path) {
  try {
    dataPath = DefaultPath();
    const std::string text = WriteSlimeFile(data);
    if (HoldsUnreadableSlimes(path)) {
      const std::string keptAs = engine::KeepAside(path);
      engine::Log::Warning(fmt::format("The unreadable slime file was kept as \"{}\"", keptAs));
    }
    engine::WriteFileAtomically(path, text);
    RememberGood(path);
  } catch (const std::exception& e) {
    StaticScript::ReportCaught(e.what(), "SaveCharacter");
  }
}

std::shared_ptr<UserSlimes> SaveData::LoadCharacter(const std::string& path) {
  try {
    dataPath = DefaultPath();
    std::error_code ec;
    const bool present = fs::exists(fs::symlink_status(path, ec));
    if (ec && ec != std::errc::no_such_file_or_directory) throw std::system_error(ec, "cannot look for the slime file");
    if (!present) {
      SaveCharacter(UserSlimes{}, dataPath);
      return nullptr;
    }
    const std::string text = ReadWholeFile(path);
    try {
      auto root = std::make_shared<UserSlimes>(ReadSlimeFile(text));
      RememberGood(path);
      return root;
    } catch (const SlimeFileError& e) {
      throw SlimeFileError(fmt::format("the slime file is broken: {}", e.what()));
    }
  } catch (const std::exception& e) {
    StaticScript::ReportCaught(e.what(), "LoadCharacter");
    return nullptr;
  }
}
