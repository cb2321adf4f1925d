// The device facts a browser gives: its own name and platform, the cores it offers, the memory
// it admits to (navigator.deviceMemory, in whole GiB where the browser has it), and an
// identifier made once at random and kept in the browser's storage (nothing the player could
// be traced by elsewhere).
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/DeviceService.h"
#include "platform/web/WebServices.h"

namespace engine::platform {
namespace {

std::string PageText(const char* which) {
  char* text = reinterpret_cast<char*>(MAIN_THREAD_EM_ASM_INT({
    const which = UTF8ToString($0);
    const touch = (navigator.maxTouchPoints || 0) > 0;
    let value = "";
    if (which === "model") value = navigator.userAgent || "";
    else if (which === "name") value = (navigator.userAgentData && navigator.userAgentData.brands || [])
        .map(b => b.brand + " " + b.version).join(", ") || "web browser";
    else if (which === "type") value = touch ? "Handheld" : "Desktop";
    else if (which === "os") value = "web browser on " + (navigator.platform || "an unknown system");
    else if (which === "memory") value = String(navigator.deviceMemory || 0);
    else if (which === "id") {
      try {
        value = localStorage.getItem("gloopery-device") || "";
        if (!value) {
          const bytes = crypto.getRandomValues(new Uint8Array(16));
          value = Array.from(bytes, b => b.toString(16).padStart(2, "0")).join("");
          localStorage.setItem("gloopery-device", value);
        }
      } catch (e) { value = "unknown"; }
    }
    return allocateUTF8(value);
  }, which));
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

class WebDevice final : public DeviceService {
 public:
  DeviceFacts Read() override {
    DeviceFacts facts;
    facts.model = PageText("model");
    facts.name = PageText("name");
    facts.type = PageText("type");
    facts.uniqueIdentifier = PageText("id");
    facts.operatingSystem = PageText("os");
    facts.processorType = "WebAssembly";
    facts.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    facts.systemMemoryMiB = std::atoi(PageText("memory").c_str()) * 1024;
    return facts;
  }
};

}  // namespace

std::shared_ptr<DeviceService> MakeWebDevice() { return std::make_shared<WebDevice>(); }

}  // namespace engine::platform
