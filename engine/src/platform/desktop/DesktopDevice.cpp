/*
 * Gathers the facts about a Linux computer that the game can show or report. Read calls one small
 * helper for each fact that needs a system file or call, and every lookup that finds nothing
 * yields a substitute or an empty value, so no fact stops the others. Nothing is cached: each Read
 * opens the files again.
 */
#include "platform/desktop/DesktopServices.h"

#include "engine/core/Application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace engine::platform {
namespace {

// Gives the text after the first colon, without leading blanks: "MemTotal:   16384000 kB" becomes
// "16384000 kB". An unreadable file, no matching line or a line without a colon gives an empty
// string.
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

std::string Model() {
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string line;
  if (std::getline(in, line) && !line.empty()) return line;
  return "PC";
}

std::string HostName() {
  // The last byte is kept out of the call, so a cut-off name still ends in a zero.
  char name[256] = {};
  if (gethostname(name, sizeof(name) - 1) == 0 && name[0]) return name;
  return "unknown";
}

std::string UniqueIdentifier() {
  std::ifstream in("/etc/machine-id");
  std::string id;
  std::getline(in, id);
  // A hash, so the machine's own id never leaves it.
  std::uint64_t h = 1469598103934665603ull;
  // Xor, then multiply, wrapping at 64 bits. Changing the suffix or a constant changes every
  // machine's identifier.
  for (char c : id + "gloopery") h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::ostringstream out;
  out << std::hex << h;
  return out.str();
}

std::string OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  std::string pretty;
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      // 12 is the length of "PRETTY_NAME=".
      pretty = line.substr(12);
      std::erase(pretty, '"');
    }
  return (pretty.empty() ? std::string(u.sysname) : pretty) + " (" + u.release + " " + u.machine + ")";
}

// A Linux computer's facts, from the system's own files.
class DesktopDevice final : public DeviceService {
 public:
  DeviceFacts Read() override {
    DeviceFacts facts;
    facts.model = Model();
    facts.name = HostName();
    facts.type = "Desktop";
    facts.uniqueIdentifier = UniqueIdentifier();
    facts.operatingSystem = OperatingSystem();
    const std::string processor = ReadFirstMatch("/proc/cpuinfo", "model name");
    facts.processorType = processor.empty() ? "unknown" : processor;
    facts.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    const std::string total = ReadFirstMatch("/proc/meminfo", "MemTotal");
    // The file counts in kB and strtoll stops at the unit: 16384000 kB gives 16000 MiB.
    facts.systemMemoryMiB = total.empty() ? 0 : static_cast<int>(std::strtoll(total.c_str(), nullptr, 10) / 1024);
    facts.language = LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    return facts;
  }
};

}  // namespace

std::shared_ptr<DeviceService> MakeDesktopDevice() { return std::make_shared<DesktopDevice>(); }

}  // namespace engine::platform
