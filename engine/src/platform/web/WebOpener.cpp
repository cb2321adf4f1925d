// A web address opens in a new tab of the browser; a picture the share kept is handed to the
// player as a download (the page's storage has no address a tab could open).
#include <emscripten/emscripten.h>

#include "platform/OpenerService.h"
#include "platform/web/WebServices.h"

namespace engine::platform {
namespace {

bool IsWebAddress(const std::string& target) {
  return target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0 || target.rfind("mailto:", 0) == 0;
}

class WebOpener final : public OpenerService {
 public:
  bool Open(const std::string& target) override {
    if (IsWebAddress(target)) {
      return MAIN_THREAD_EM_ASM_INT({
        // "noopener": the new tab cannot reach back into the game's page.
        window.open(UTF8ToString($0), "_blank", "noopener");
        return 1;
      }, target.c_str()) != 0;
    }
    return MAIN_THREAD_EM_ASM_INT({
      if (!Module["glooperyDownload"]) return 0;
      return Module["glooperyDownload"](UTF8ToString($0)) ? 1 : 0;
    }, target.c_str()) != 0;
  }
};

}  // namespace

std::shared_ptr<OpenerService> MakeWebOpener() { return std::make_shared<WebOpener>(); }

}  // namespace engine::platform
