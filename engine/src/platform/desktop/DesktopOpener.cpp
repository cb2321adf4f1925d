#include "platform/desktop/DesktopServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace engine::platform {
namespace {

// xdg-open, with the target as its one argument and no shell: nothing in a web address or a
// file name can become a command. The child is reaped in the background.
class DesktopOpener final : public OpenerService {
 public:
  bool Open(const std::string& target) override {
    const char* argv[] = {"xdg-open", target.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    std::thread([pid] {
      int status = 0;
      waitpid(pid, &status, 0);
    }).detach();
    return true;
  }
};

}  // namespace

std::shared_ptr<OpenerService> MakeDesktopOpener() { return std::make_shared<DesktopOpener>(); }

}  // namespace engine::platform
