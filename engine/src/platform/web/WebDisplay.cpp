// The screen the page is shown on, as the browser tells it: its size in device pixels and
// its density (96 dots per inch at a device pixel ratio of 1).
#include <emscripten/emscripten.h>

#include "platform/DisplayService.h"
#include "platform/web/WebServices.h"

namespace engine::platform {
namespace {

class WebDisplay final : public DisplayService {
 public:
  int width() override {
    return MAIN_THREAD_EM_ASM_INT({ return Math.round(screen.width * (window.devicePixelRatio || 1)); });
  }
  int height() override {
    return MAIN_THREAD_EM_ASM_INT({ return Math.round(screen.height * (window.devicePixelRatio || 1)); });
  }
  float dpi() override {
    return static_cast<float>(MAIN_THREAD_EM_ASM_DOUBLE({ return 96 * (window.devicePixelRatio || 1); }));
  }
  bool fullScreen() override {
    return MAIN_THREAD_EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0;
  }
};

}  // namespace

std::shared_ptr<DisplayService> MakeWebDisplay() { return std::make_shared<WebDisplay>(); }

}  // namespace engine::platform
