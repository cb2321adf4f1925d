#include "engine/core/Application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"
#include "core/AppInternal.h"

namespace engine {
namespace {

struct AppState {
  bool hostAttached = false;
  std::string dataPath;
  std::string picturesPath;
  bool quit = false;
  std::function<bool(const std::string&)> opener;
  std::function<bool(const std::string&)> platformOpener;
  std::vector<std::string> opened;
  int screenWidth = 540;
  int screenHeight = 960;
  int sleepTimeout = -2;  // the system's own setting
  std::string gpuName = "none", gpuVendor = "none", gpuVersion = "none";
  int maxTexture = 0;
};
AppState& A() {
  static AppState state;
  return state;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

std::string DefaultDataPath() {
  std::string xdg = EnvOr("XDG_DATA_HOME", "");
  if (!xdg.empty()) return xdg + "/gloopery";
  std::string home = EnvOr("HOME", "");
  if (!home.empty()) return home + "/.local/share/gloopery";
  std::error_code ec;  // never throws on the way to the first frame
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return (ec ? std::string("/tmp") : temp.string()) + "/gloopery";
}

std::string ReadFirstMatch(const char* file, const std::string& prefix) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) {
      auto colon = line.find(':');
      if (colon == std::string::npos) return {};
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(" \t"));
      return value;
    }
  return {};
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

}  // namespace

Platform Application::platform() { return Platform::LinuxDesktop; }
bool Application::hostAttached() { return A().hostAttached; }
void Application::SetHostAttached(bool attached) { A().hostAttached = attached; }

const std::string& Application::persistentDataPath() {
  AppState& a = A();
  if (a.dataPath.empty()) a.dataPath = DefaultDataPath();
  std::error_code ec;
  std::filesystem::create_directories(a.dataPath, ec);
  return a.dataPath;
}

void Application::SetPersistentDataPath(std::string path) { A().dataPath = std::move(path); }
std::string Application::defaultPersistentDataPath() { return DefaultDataPath(); }

std::string Application::desktopPicturesFolder() {
  const std::string home = EnvOr("HOME", "");
  if (std::string folder = PicturesFolderFromDesktop(home); !folder.empty()) return folder;
  return home.empty() ? persistentDataPath() + "/Pictures" : home + "/Pictures";
}

std::string Application::picturesPath() {
  AppState& a = A();
  std::string path = a.picturesPath;
  if (path.empty()) path = desktopPicturesFolder() + "/Gloopery";
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return path;
}

void Application::SetPicturesPath(std::string path) { A().picturesPath = std::move(path); }

void Application::Quit() { A().quit = true; }
bool Application::quitRequested() { return A().quit; }

bool Application::OpenURL(const std::string& url) {
  AppState& a = A();
  bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
  if (!web || url.find_first_of("\r\n") != std::string::npos) {
    Log::Warning("OpenURL: not a web address, not opened: " + url);
    return false;
  }
  a.opened.push_back(url);
  bool ok = a.opener ? a.opener(url) : a.platformOpener && a.platformOpener(url);
  if (!ok) Log::Warning("OpenURL: the desktop's opener could not start for " + url);
  return ok;
}

void internal::SetPlatformUrlOpener(std::function<bool(const std::string&)> opener) {
  A().platformOpener = std::move(opener);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { A().opener = std::move(opener); }
const std::vector<std::string>& Application::openedUrls() { return A().opened; }

const std::string& Application::version() {
#ifdef GLOOPERY_VERSION
  static const std::string v = GLOOPERY_VERSION;
#else
  static const std::string v = "0";
#endif
  return v;
}

const std::string& Application::productName() {
  static const std::string name = "Gloopery";
  return name;
}

void Application::Reset() {
  AppState& a = A();
  a.hostAttached = false;
  a.quit = false;
  a.opener = nullptr;
  a.opened.clear();
}

int Screen::width() { return A().screenWidth; }
int Screen::height() { return A().screenHeight; }
void Screen::SetSize(int width, int height) {
  A().screenWidth = width > 0 ? width : 1;
  A().screenHeight = height > 0 ? height : 1;
}
int Screen::sleepTimeout() { return A().sleepTimeout; }
void Screen::SetSleepTimeout(int seconds) { A().sleepTimeout = seconds; }

std::string SystemInfo::deviceModel() {
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string line;
  if (std::getline(in, line) && !line.empty()) return line;
  return "PC";
}

std::string SystemInfo::deviceName() {
  char name[256] = {};
  if (gethostname(name, sizeof(name) - 1) == 0 && name[0]) return name;
  return "unknown";
}

std::string SystemInfo::deviceType() { return "Desktop"; }

std::string SystemInfo::deviceUniqueIdentifier() {
  std::ifstream in("/etc/machine-id");
  std::string id;
  std::getline(in, id);
  // A hash, so the machine's own id never leaves it.
  std::uint64_t h = 1469598103934665603ull;
  for (char c : id + "gloopery") h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::ostringstream out;
  out << std::hex << h;
  return out.str();
}

std::string SystemInfo::operatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  std::string pretty;
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      pretty = line.substr(12);
      std::erase(pretty, '"');
    }
  return (pretty.empty() ? std::string(u.sysname) : pretty) + " (" + u.release + " " + u.machine + ")";
}

std::string SystemInfo::processorType() {
  std::string model = ReadFirstMatch("/proc/cpuinfo", "model name");
  return model.empty() ? "unknown" : model;
}

int SystemInfo::processorCount() { return static_cast<int>(std::thread::hardware_concurrency()); }

int SystemInfo::systemMemorySize() {
  std::string total = ReadFirstMatch("/proc/meminfo", "MemTotal");
  return total.empty() ? 0 : static_cast<int>(std::strtoll(total.c_str(), nullptr, 10) / 1024);
}

std::string SystemInfo::graphicsDeviceName() { return A().gpuName; }
std::string SystemInfo::graphicsDeviceVendor() { return A().gpuVendor; }
std::string SystemInfo::graphicsDeviceVersion() { return A().gpuVersion; }
int SystemInfo::graphicsMemorySize() { return 0; }
int SystemInfo::graphicsShaderLevel() { return A().gpuName == "none" ? 0 : 30; }
int SystemInfo::maxTextureSize() { return A().maxTexture; }
void SystemInfo::SetGraphicsFacts(std::string name, std::string vendor, std::string version, int maxTexture) {
  A().gpuName = std::move(name);
  A().gpuVendor = std::move(vendor);
  A().gpuVersion = std::move(version);
  A().maxTexture = maxTexture;
}

}  // namespace engine
