// A browser page cannot reach a mail server. An error report is written to the browser's
// console in full and kept in the data folder's reports.txt (the newest reports, at most
// kKeptBytes), and the first report says once that mail is off; none is claimed as sent.
#include <emscripten/emscripten.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "core/AppInternal.h"
#include "engine/core/Log.h"
#include "platform/MailService.h"
#include "platform/web/WebServices.h"

namespace engine::platform {
namespace {

constexpr std::uintmax_t kKeptBytes = 256 * 1024;

class WebMail final : public MailService {
 public:
  MailResult Send(const MailAccount&, const MailMessage& message) override {
    const std::string text = fmt::format("Subject: {}\n\n{}\n", message.subject, message.body);
    MAIN_THREAD_EM_ASM({ console.info("Gloopery error report (mail is off in a browser):\n" + UTF8ToString($0)); },
                       text.c_str());
    const std::string kept = Keep(text);
    if (!saidOnce_.exchange(true))
      Log::Warning(fmt::format("Mail: a web browser has no mail transport: error reports go to the browser's console "
                               "and are kept in {}",
                               kept.empty() ? "memory only" : kept));
    MailResult result;
    result.kept = true;
    result.error = "a web browser has no mail transport (the report was kept)";
    return result;
  }

 private:
  // Appends the report to reports.txt, the older half dropped when the file grows too large.
  std::string Keep(const std::string& text) {
    std::lock_guard lock(mutex_);
    const std::filesystem::path path = std::filesystem::path(Application::persistentDataPath()) / "reports.txt";
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > kKeptBytes && !ec) {
      std::ifstream in(path, std::ios::binary);
      std::string old((std::istreambuf_iterator<char>(in)), {});
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << old.substr(old.size() / 2);
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << "----\n" << text;
    if (!out) return {};
    internal::NoteStorageWritten();
    return path.string();
  }

  std::mutex mutex_;
  std::atomic<bool> saidOnce_{false};
};

}  // namespace

std::shared_ptr<MailService> MakeWebMail() { return std::make_shared<WebMail>(); }

}  // namespace engine::platform
