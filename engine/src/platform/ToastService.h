#pragma once
// Short messages over the game ("Saved", "This picture can't be used: x.png").

#include <string>

namespace engine::platform {

class ToastService {
 public:
  virtual ~ToastService() = default;
  // Shows `text` for about `seconds`, after the toasts before it; returns at once.
  virtual void Show(const std::string& text, float seconds) = 0;
};

}  // namespace engine::platform
