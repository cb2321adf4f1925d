#pragma once
// Facts about the app and the device, and what the app may ask of the platform.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Platform { LinuxDesktop, Android };

class Application {
 public:
  static Platform platform();
  // True when a host application is attached (on a phone: the channel's app).
  static bool hostAttached();
  static void SetHostAttached(bool attached);
  // The player's data folder by the platform's rule (created on first use); --data-dir
  // replaces it.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // Where the platform keeps the player's data when no --data-dir replaces it (on the
  // desktop $XDG_DATA_HOME/gloopery, else ~/.local/share/gloopery), without making it.
  static std::string defaultPersistentDataPath();
  // Where shared screenshots go: the platform's pictures folder (on the desktop the pictures
  // folder's Gloopery), else the data folder's Pictures.
  static std::string picturesPath();
  static void SetPicturesPath(std::string path);

  // Asks the loop to stop after this frame.
  static void Quit();
  static bool quitRequested();
  // Makes SIGTERM, SIGINT and SIGHUP quit as closing the window does: at the next frame, the
  // preferences saved and closed, with a log line naming the signal. A second one while the
  // game is still quitting ends it at once. The app calls it once, before the window opens
  // (so the window library keeps these handlers instead of installing its own).
  static void QuitOnStopSignals();

  // Hands a web address (https, http, mailto) to the platform's opener; anything else is
  // refused with a warning. Returns false when it could not be handed over.
  static bool OpenURL(const std::string& url);
  // Tests replace the opener; an empty function restores the platform's.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
  static const std::vector<std::string>& openedUrls();

  static const std::string& version();
  static const std::string& productName();
  static void Reset();
};

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  // The window filling the whole screen (F11 and --fullscreen switch it); the layout follows the
  // new size. Setting it is refused (false, and a log line) where there is no window.
  static bool fullScreen();
  static bool SetFullScreen(bool on);
  // Seconds before the screen sleeps; -1 never sleeps.
  static int sleepTimeout();
  static void SetSleepTimeout(int seconds);
};

// The language of the player's messages from the values of LC_ALL, LC_MESSAGES and LANG
// (nullptr: unset): the first one set and not empty decides, as for every program. "en" for
// "en_US.UTF-8", "zh" for "zh_CN" or "zh_TW.Big5", "de" for "de_DE@euro"; empty for "C",
// "C.UTF-8", "POSIX", none set, or a name that names no language.
std::string LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// Device facts for error reports, from the platform; the graphics facts from the renderer.
class SystemInfo {
 public:
  // The language of the player's messages, by the platform's rule ("en", "zh"...; empty for
  // none). The desktop's is LanguageOfLocale of its environment.
  static std::string language();
  static std::string deviceModel();
  static std::string deviceName();
  static std::string deviceType();
  static std::string deviceUniqueIdentifier();
  static std::string operatingSystem();
  static std::string processorType();
  static int processorCount();
  static int systemMemorySize();  // MiB
  static std::string graphicsDeviceName();
  static std::string graphicsDeviceVendor();
  static std::string graphicsDeviceVersion();
  static int graphicsMemorySize();  // MiB
  static int graphicsShaderLevel();
  static int maxTextureSize();
  static void SetGraphicsFacts(std::string name, std::string vendor, std::string version, int maxTexture);
};

}  // namespace engine
