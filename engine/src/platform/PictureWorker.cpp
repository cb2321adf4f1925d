#include "platform/PictureWorker.h"

#include "engine/core/Runtime.h"

namespace engine::internal {

PictureWorker::~PictureWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PictureWorker::Post(std::function<void()> job) {
  // A run at a fixed step (tests, scripted runs) must give the same frames every time: the
  // job runs here, and its answer still reaches the game in the next frame as always.
  if (Runtime::Get().fixedStep() > 0.0f) {
    try {
      job();
    } catch (...) {
    }
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  }
  wake_.notify_one();
}

void PictureWorker::Clear() {
  std::lock_guard lock(mutex_);
  jobs_.clear();
  if (!running_) idle_.notify_all();
}

void PictureWorker::Drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void PictureWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    lock.unlock();
    // A job hands its own failures to the main thread; nothing may end the thread.
    try {
      job();
    } catch (...) {
    }
    lock.lock();
    running_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

PictureWorker& RequestWorker() {
  static PictureWorker worker;
  return worker;
}

PictureWorker& ThumbnailWorker() {
  static PictureWorker worker;
  return worker;
}

}  // namespace engine::internal
