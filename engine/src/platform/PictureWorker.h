#pragma once
// A background thread for picture work (camera takes, gallery picks, thumbnails), so that
// no frame waits for a decoder. Jobs run one at a time in order; they hand their results to
// the main thread with Runtime::PostToMainThread. At a fixed step (tests and scripted runs)
// jobs run inside Post, so those runs are the same every time.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::internal {

class PictureWorker {
 public:
  PictureWorker() = default;
  // Finishes the job that runs, drops the ones that wait.
  ~PictureWorker();
  PictureWorker(const PictureWorker&) = delete;
  PictureWorker& operator=(const PictureWorker&) = delete;

  void Post(std::function<void()> job);
  // Drops the jobs that have not started.
  void Clear();
  // Waits until every job posted so far has run (tests and benchmarks).
  void Drain();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// Camera takes and gallery picks: a player waits for these, so thumbnails never queue
// before them.
PictureWorker& RequestWorker();
PictureWorker& ThumbnailWorker();

}  // namespace engine::internal
