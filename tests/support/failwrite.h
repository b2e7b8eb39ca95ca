// Ways to make a file write fail even when the tests run as root, who
// ignores folder permissions: a file size limit (as on a full disk) and,
// for other users, a folder without write permission.
#pragma once

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor::testing {

// While alive, no file of this process may grow past `bytes`: writes past
// it fail with EFBIG (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_signal_)(int) = SIG_DFL;
};

// While alive, the folder has mode 0555. Root can still write into it, so
// `effective()` tells whether the write protection means anything.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::string dir) : dir_(std::move(dir)) { ::chmod(dir_.c_str(), 0555); }
  ~ReadOnlyFolder() { ::chmod(dir_.c_str(), 0755); }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  bool effective() const { return ::geteuid() != 0; }

 private:
  std::string dir_;
};

}  // namespace vantor::testing
