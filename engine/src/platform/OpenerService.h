#pragma once
// Opening a web address, or a picture file the platform's share kept, in whatever the player
// uses for it (a browser, a mail program, an image viewer).

#include <string>

namespace engine::platform {

class OpenerService {
 public:
  virtual ~OpenerService() = default;
  // Hands `target` over and returns at once; false when nothing could take it. Web
  // addresses arrive checked (Application::OpenURL); a file path only from the share.
  virtual bool Open(const std::string& target) = 0;
};

}  // namespace engine::platform
