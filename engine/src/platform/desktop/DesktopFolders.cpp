#include "platform/desktop/DesktopServices.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/store/Settings.h"

namespace engine::platform {
namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

// An absolute folder named by the environment, else by the user-dirs file ($HOME may start
// it), as the desktop's own xdg-user-dir reads them.
std::string PicturesFolderFromDesktop(const std::string& home) {
  if (std::string env = EnvOr("XDG_PICTURES_DIR", ""); !env.empty() && env.front() == '/') return env;
  const std::string config = EnvOr("XDG_CONFIG_HOME", home.empty() ? std::string() : home + "/.config");
  if (config.empty()) return {};
  std::ifstream in(config + "/user-dirs.dirs");
  for (std::string line; std::getline(in, line);) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    if (line.rfind(kKey, 0) != 0 || line.size() < kKey.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}

// The XDG folders: data in $XDG_DATA_HOME/gloopery (else ~/.local/share/gloopery), shared
// pictures in the desktop's pictures folder's Gloopery. A written file is on the disk:
// nothing to sync.
class DesktopFolders final : public FolderService {
 public:
  std::string dataFolder() override {
    std::string xdg = EnvOr("XDG_DATA_HOME", "");
    if (!xdg.empty()) return xdg + "/gloopery";
    std::string home = EnvOr("HOME", "");
    if (!home.empty()) return home + "/.local/share/gloopery";
    std::error_code ec;  // never throws on the way to the first frame
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return (ec ? std::string("/tmp") : temp.string()) + "/gloopery";
  }
  std::string picturesFolder() override {
    return DesktopPicturesFolder() + "/Gloopery";
  }
  bool syncAfterWrite() const override { return false; }
  void Sync() override {}
};

}  // namespace

std::string DesktopPicturesFolder() {
  const std::string home = EnvOr("HOME", "");
  if (std::string folder = PicturesFolderFromDesktop(home); !folder.empty()) return folder;
  return home.empty() ? Application::persistentDataPath() + "/Pictures" : home + "/Pictures";
}

std::string DesktopGalleryFolder() {
  if (std::string folder = Settings::GetString("gallery.folder"); !folder.empty()) return folder;
  return DesktopPicturesFolder();
}

std::shared_ptr<FolderService> MakeDesktopFolders() { return std::make_shared<DesktopFolders>(); }

}  // namespace engine::platform
