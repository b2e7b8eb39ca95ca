/*
 * Runs posted jobs in order on one worker thread and reports results on the polling thread. Post
 * queues a job, the worker moves it to a finished list, and Poll calls its callback; one mutex
 * guards both lists.
 */
#include "platform/writer.h"

namespace vantor::platform {

Writer::Writer(bool threaded) : threaded_(threaded && kHaveThreads) {}

Writer::~Writer() {
  if (!thread_.joinable()) return;
  {
    // Without the lock, the worker could miss the wake-up between testing stop_ and going to
    // sleep.
    std::lock_guard<std::mutex> l(mu_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Writer::Post(Work work, Done done) {
  if (!threaded_) {
    const std::string result = work();
    if (done) done(result);
    return;
  }
  ++pending_;
  {
    std::lock_guard<std::mutex> l(mu_);
    queue_.push_back(Job{std::move(work), std::move(done), {}});
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

void Writer::run() {
  std::unique_lock<std::mutex> l(mu_);
  while (true) {
    wake_.wait(l, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, with nothing left to write
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // A running job is in neither list, so busy_ keeps Drain waiting for it.
    busy_ = true;
    l.unlock();
    job.result = job.work();
    l.lock();
    busy_ = false;
    finished_.push_back(std::move(job));
    idle_.notify_all();
  }
}

void Writer::Poll() {
  if (!threaded_ || pending_ == 0) return;
  std::vector<Job> done;
  {
    std::lock_guard<std::mutex> l(mu_);
    // Swapping the list out lets callbacks run unlocked, so one may call Post.
    done.swap(finished_);
  }
  for (Job& j : done) {
    --pending_;
    if (j.done) j.done(j.result);
  }
}

void Writer::Drain() {
  if (!threaded_) return;
  {
    std::unique_lock<std::mutex> l(mu_);
    idle_.wait(l, [this] { return queue_.empty() && !busy_; });
  }
  Poll();
}

int Writer::Pending() const { return pending_; }

}  // namespace vantor::platform
