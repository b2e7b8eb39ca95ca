// Runs file work off the loop thread, so that no tick waits on the disk:
// the loop hands a job (holding its own copy of the text to write) to Post
// and learns how it went from Poll, on its own thread, a few ticks later.
// Jobs run one at a time in the order they were posted, so two saves of
// one file never overtake each other.
//
// Where threads are unavailable (a browser build without them) the writer
// is synchronous: Post runs the job and reports it at once.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantor::platform {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif

class Writer {
 public:
  using Work = std::function<std::string()>;              // returns an error or ""
  using Done = std::function<void(const std::string&)>;   // gets that result

  // threaded false (or no threads on this system): every job runs inside
  // Post.
  explicit Writer(bool threaded = kHaveThreads);
  ~Writer();  // finishes the queued jobs (their Done is not called)
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Queues work; done runs on the caller's thread in a later Poll or Drain
  // (inside Post when synchronous).
  void Post(Work work, Done done);
  // Calls Done for every job finished since the last Poll.
  void Poll();
  // Waits until every posted job has run, then polls.
  void Drain();
  // Jobs posted and not yet reported by Poll.
  int Pending() const;
  bool Threaded() const { return threaded_; }

 private:
  struct Job {
    Work work;
    Done done;
    std::string result;
  };
  void run();

  const bool threaded_;
  mutable std::mutex mu_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::vector<Job> finished_;
  bool busy_ = false, stop_ = false;
  int pending_ = 0;  // loop thread only
  std::thread thread_;  // started by the first Post
};

}  // namespace vantor::platform
