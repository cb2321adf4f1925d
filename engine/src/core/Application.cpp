/*
 * Holds the process-wide facts about the app, screen and device in one AppState, which the static
 * getters and setters read and write through A(). Folders, device facts and the opening of
 * addresses come from slots that the platform fills through FillAppSlots; until then a fallback or
 * an empty answer is given. A path set by the app wins over the platform's. Graphics facts stay at
 * "none" and 0 until SetGraphicsFacts is called. The storage mark lives apart from AppState as an
 * atomic, because any thread may set it.
 */
#include "engine/core/Application.h"

#include <atomic>
#include <filesystem>

#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "core/AppInternal.h"

namespace engine {
namespace {

struct AppState {
  bool hostAttached = false;
  std::string dataPath;     // set by the app (--data-dir) or a test; empty: the platform's
  std::string defaultPath;  // the platform's data folder, asked afresh each time
  std::string picturesPath;
  bool quit = false;
  // When set, this is called in place of slots.openUrl; Reset drops it.
  std::function<bool(const std::string&)> opener;
  internal::AppSlots slots;
  // Addresses that passed OpenURL's check, including those whose opener then failed.
  std::vector<std::string> opened;
  int screenWidth = 540;
  int screenHeight = 960;
  int sleepTimeout = -2;  // the system's own setting
  std::string gpuName = "none", gpuVendor = "none", gpuVersion = "none";
  int maxTexture = 0;
};
// A function's static is built at its first use, so another file's static initialiser may already
// call in here.
AppState& A() {
  static AppState state;
  return state;
}

std::atomic<bool>& StorageWritten() {
  static std::atomic<bool> written{false};
  return written;
}

// A platform that names no folder still gets one that works.
std::string FolderOr(const std::function<std::string()>& slot, const std::string& fallback) {
  std::string folder = slot ? slot() : std::string();
  return folder.empty() ? fallback : folder;
}

// The slot's folder wins. Otherwise a temporary folder of "/var/tmp" gives "/var/tmp/gloopery",
// and a failed lookup gives "/tmp/gloopery".
std::string DefaultDataPath() {
  std::error_code ec;  // never throws on the way to the first frame
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return FolderOr(A().slots.dataFolder, (ec ? std::string("/tmp") : temp.string()) + "/gloopery");
}

// With no slot filled, the texts are empty and the numbers 0. Each device getter further down runs
// the slot again and keeps one field of the result.
internal::DeviceFacts Device() {
  const auto& slot = A().slots.deviceFacts;
  return slot ? slot() : internal::DeviceFacts{};
}

}  // namespace

Platform Application::platform() { return Platform::LinuxDesktop; }
bool Application::hostAttached() { return A().hostAttached; }
void Application::SetHostAttached(bool attached) { A().hostAttached = attached; }

// Creates the folder before returning it; a failure lands in `ec` and is not reported, so a caller
// learns of it only when it uses the folder. While no path is set, the returned reference is to
// defaultPath, which the next call writes anew: copy it to keep it.
const std::string& Application::persistentDataPath() {
  AppState& a = A();
  const std::string* path = &a.dataPath;
  if (a.dataPath.empty()) {
    a.defaultPath = DefaultDataPath();
    path = &a.defaultPath;
  }
  std::error_code ec;
  std::filesystem::create_directories(*path, ec);
  return *path;
}

void Application::SetPersistentDataPath(std::string path) { A().dataPath = std::move(path); }
std::string Application::defaultPersistentDataPath() { return DefaultDataPath(); }

std::string Application::picturesPath() {
  AppState& a = A();
  std::string path = a.picturesPath;
  // The fallback argument is worked out before FolderOr runs, so persistentDataPath also creates
  // the data folder when the slot names a pictures folder of its own.
  if (path.empty()) path = FolderOr(a.slots.picturesFolder, persistentDataPath() + "/Pictures");
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return path;
}

void Application::SetPicturesPath(std::string path) { A().picturesPath = std::move(path); }

void Application::Quit() { A().quit = true; }
bool Application::quitRequested() { return A().quit; }

// Returns true only when an opener took the address.
bool Application::OpenURL(const std::string& url) {
  AppState& a = A();
  bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
  if (!web || url.find_first_of("\r\n") != std::string::npos) {
    Log::Warning("OpenURL: not a web address, not opened: " + url);
    return false;
  }
  // Recorded before the opener runs, so openedUrls also shows attempts that failed.
  a.opened.push_back(url);
  // With neither an opener nor a slot this is false, and the warning below follows.
  bool ok = a.opener ? a.opener(url) : a.slots.openUrl && a.slots.openUrl(url);
  if (!ok) Log::Warning("OpenURL: the platform's opener could not start for " + url);
  return ok;
}

void internal::FillAppSlots(AppSlots slots) { A().slots = std::move(slots); }

void internal::NoteStorageWritten() { StorageWritten().store(true, std::memory_order_relaxed); }
// Reading and clearing are one atomic step: a write noted just after it sets the mark again for
// the next call instead of being lost.
bool internal::TakeStorageWritten() { return StorageWritten().exchange(false, std::memory_order_relaxed); }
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

// Clears the state of one run. The paths, slots, screen size, sleep timeout and graphics facts
// stay as they are.
void Application::Reset() {
  AppState& a = A();
  a.hostAttached = false;
  a.quit = false;
  a.opener = nullptr;
  a.opened.clear();
}

int Screen::width() { return A().screenWidth; }
int Screen::height() { return A().screenHeight; }
// Sizes below 1 become 1, so 0x720 is stored as 1x720 and neither side is ever zero.
void Screen::SetSize(int width, int height) {
  A().screenWidth = width > 0 ? width : 1;
  A().screenHeight = height > 0 ? height : 1;
}
bool Screen::fullScreen() { return Runtime::Get().backend().fullscreen(); }
// True means the window is in the wanted state, also when it already was and nothing was done or
// logged.
bool Screen::SetFullScreen(bool on) {
  Backend& backend = Runtime::Get().backend();
  if (backend.fullscreen() == on) return true;
  if (!backend.SetFullscreen(on)) {
    Log::Warning(on ? "Window: this run has no window to fill the screen with" : "Window: the window could not leave the full screen");
    return false;
  }
  Log::Message(std::string("Window: ") + (on ? "full screen" : "windowed") + ", " + std::to_string(width()) + "x" +
               std::to_string(height()));
  return true;
}
int Screen::sleepTimeout() { return A().sleepTimeout; }
void Screen::SetSleepTimeout(int seconds) { A().sleepTimeout = seconds; }

std::string SystemInfo::deviceModel() { return Device().model; }
std::string SystemInfo::deviceName() { return Device().name; }
std::string SystemInfo::deviceType() { return Device().type; }
std::string SystemInfo::deviceUniqueIdentifier() { return Device().uniqueIdentifier; }
std::string SystemInfo::operatingSystem() { return Device().operatingSystem; }
std::string SystemInfo::processorType() { return Device().processorType; }
int SystemInfo::processorCount() { return Device().processorCount; }
int SystemInfo::systemMemorySize() { return Device().systemMemoryMiB; }
std::string SystemInfo::language() { return Device().language; }

// Takes the language from the first value that is neither null nor empty; later ones are not tried
// even if that one names no language. "zh_CN.UTF-8" is cut at the "_" and gives "zh", while
// "C.UTF-8" leaves "C", which is too short and gives an empty text.
std::string LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  std::string_view name;
  for (const char* value : {lcAll, lcMessages, lang})
    if (value && *value) {
      name = value;
      break;
    }
  std::string language(name.substr(0, name.find_first_of("_.@-")));
  if (language.size() < 2 || language.size() > 3) return {};  // "C", "POSIX" and what is no language
  for (char& c : language) {
    // Lowered by hand, so the result does not depend on the C locale; after this anything outside
    // a to z, such as a digit, rejects the whole name.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return {};
  }
  return language;
}

std::string SystemInfo::graphicsDeviceName() { return A().gpuName; }
std::string SystemInfo::graphicsDeviceVendor() { return A().gpuVendor; }
std::string SystemInfo::graphicsDeviceVersion() { return A().gpuVersion; }
int SystemInfo::graphicsMemorySize() { return 0; }
// The name "none" stands for no graphics facts yet, so SetGraphicsFacts must not be given it for a
// real device.
int SystemInfo::graphicsShaderLevel() { return A().gpuName == "none" ? 0 : 30; }
int SystemInfo::maxTextureSize() { return A().maxTexture; }
void SystemInfo::SetGraphicsFacts(std::string name, std::string vendor, std::string version, int maxTexture) {
  A().gpuName = std::move(name);
  A().gpuVendor = std::move(vendor);
  A().gpuVersion = std::move(version);
  A().maxTexture = maxTexture;
}

}  // namespace engine
