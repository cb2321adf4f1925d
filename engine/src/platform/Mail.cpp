#include "engine/platform/Mail.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Settings.h"
#include "platform/PlatformSet.h"

namespace engine {
namespace {

struct Job {
  // The transport of the platform in use when the report was made.
  std::shared_ptr<platform::MailService> transport;
  MailAccount account;
  MailMessage message;
  std::function<void(const MailResult&)> done;
};

// Ends a job, sent or refused: a mail that was not sent is a warning, then the job's
// completion hears of it; a completion that throws is a warning too, not an escape.
void Finish(const Job& job, const MailResult& result) {
  if (!result.sent && !result.kept) Log::Warning(fmt::format("Mail: \"{}\" was not sent: {}", job.message.subject, result.error));
  if (job.done) {
    try {
      job.done(result);
    } catch (...) {
      Log::Warning("Mail: the completion of a send failed");
    }
  }
}

class Worker {
 public:
  // False, and the job untouched, when kMaxWaitingMails are already waiting.
  bool Push(Job& job) {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= static_cast<std::size_t>(Mail::kMaxWaitingMails)) return false;
    queue_.push_back(std::move(job));
    if (!started_) {
      started_ = true;
      // Never joined: the worker lives as long as the process and sleeps when idle.
      std::thread([this] { Run(); }).detach();
    }
    wake_.notify_one();
    return true;
  }

  bool WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && busy_ == 0; });
  }

  struct Unsent {
    std::deque<Job> waiting;
    bool sending = false;
    std::string sendingSubject;
  };
  // Takes every mail that has not started out of the queue, and names the one being sent.
  Unsent TakeUnsent() {
    std::lock_guard lock(mutex_);
    Unsent unsent;
    unsent.waiting.swap(queue_);
    unsent.sending = busy_ > 0;
    if (unsent.sending) unsent.sendingSubject = sending_;
    return unsent;
  }

 private:
  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !queue_.empty(); });
        job = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        sending_ = job.message.subject;
      }
      const MailResult result = job.transport->Send(job.account, job.message);
      Finish(job, result);
      {
        std::lock_guard lock(mutex_);
        --busy_;
      }
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  int busy_ = 0;
  std::string sending_;
  bool started_ = false;
};

// The network library reads 0 as "no limit": a hanging server would then hold every later
// report for ever.
int TimeoutSetting(std::string_view key, int fallback) {
  const long long seconds = Settings::GetInt(key, fallback);
  return seconds >= 1 && seconds <= 3600 ? static_cast<int>(seconds) : fallback;
}

Worker& TheWorker() {
  static Worker* worker = new Worker;  // outlives static destruction on purpose
  return *worker;
}

}  // namespace

MailAccount MailAccount::FromSettings() {
  MailAccount a;
  a.host = Settings::GetString("mail.host");
  a.port = static_cast<int>(Settings::GetInt("mail.port", 587));
  a.user = Settings::GetString("mail.user");
  a.password = Settings::GetSecret("mail.password", "GLOOPERY_MAIL_PASSWORD");
  a.from = Settings::GetString("mail.from");
  a.to = Settings::GetString("mail.to");
  a.caFile = Settings::GetString("mail.ca_file");
  a.connectTimeoutSeconds = TimeoutSetting("mail.connect_timeout", a.connectTimeoutSeconds);
  a.totalTimeoutSeconds = TimeoutSetting("mail.timeout", a.totalTimeoutSeconds);
  return a;
}

MailResult Mail::SendNow(const MailAccount& account, const MailMessage& message) {
  return platform::Services().mail->Send(account, message);
}

void Mail::Send(MailAccount account, MailMessage message, std::function<void(const MailResult&)> done) {
  static std::once_flag quitWait;
  std::call_once(quitWait, [] {
    // A report made just before quitting still gets a few seconds to go out.
    Runtime::Get().AddQuitHook([] { Mail::FinishAtQuit(std::chrono::seconds(5)); });
  });
  Job job{platform::Services().mail, std::move(account), std::move(message), std::move(done)};
  if (TheWorker().Push(job)) return;
  MailResult result;
  result.error = "too many mails are waiting to be sent";
  Finish(job, result);
}

bool Mail::WaitIdle(std::chrono::milliseconds timeout) { return TheWorker().WaitIdle(timeout); }

int Mail::FinishAtQuit(std::chrono::milliseconds limit) {
  if (TheWorker().WaitIdle(limit)) return 0;
  const Worker::Unsent unsent = TheWorker().TakeUnsent();
  for (const Job& job : unsent.waiting)
    Log::Warning(fmt::format("Mail: \"{}\" was dropped at quit: it was still waiting to be sent", job.message.subject));
  if (unsent.sending)
    Log::Warning(fmt::format("Mail: \"{}\" was dropped at quit: its send had not finished", unsent.sendingSubject));
  return static_cast<int>(unsent.waiting.size()) + (unsent.sending ? 1 : 0);
}

}  // namespace engine
