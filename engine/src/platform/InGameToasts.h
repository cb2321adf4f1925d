#pragma once
// Toasts drawn by the game itself over everything else, one at a time (Toast::Current): the
// desktop's and the null set's, and any platform's without toasts of its own.

#include "platform/ToastService.h"
#include "ui/ToastInternal.h"

namespace engine::platform {

class InGameToasts final : public ToastService {
 public:
  void Show(const std::string& text, float seconds) override { internal::QueueInGameToast(text, seconds); }
};

}  // namespace engine::platform
