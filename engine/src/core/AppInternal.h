#pragma once
// The platform's side of the app facts: what the runtime installs when it starts.

#include <functional>
#include <string>

namespace engine::internal {

// The opener Application::OpenURL hands addresses to when no test replaced it.
void SetPlatformUrlOpener(std::function<bool(const std::string&)> opener);

}  // namespace engine::internal
