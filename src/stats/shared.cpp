// Saving the lifetime figures into a file that other programs on the same
// configuration folder save into too (two windows, or a window and a
// headless run): each adds what it counted since its own last save to
// what the file holds, under one lock, so no session's games are lost.
#include <algorithm>

#include "platform/files.h"
#include "stats/tracker.h"

namespace vantor::stats {

namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void addCounts(Counts& to, const Counts& since, int bestChain) {
  const int best = std::max(to.BestChain, bestChain);
  to = AddCounts(to, since, +1);
  to.BestChain = best;
}

}  // namespace

std::string SaveShared(const std::string& path, const SaveRequest& req, Saved& written,
                       std::string& notice) {
  platform::FileLock lock;
  if (auto e = lock.Lock(folderOf(path) + "/settings.lock"); !e.empty()) return e;
  Saved now;
  bool decoded = false;
  const platform::SettingsLoad onDisk =
      platform::LoadSettings(path, [&](const std::string& text) { return decoded = Decode(text, now); });
  if (onDisk.damaged) {
    // Someone else's damaged file: kept aside (or, when it could not be
    // moved, left alone), and this session's own figures written.
    notice = onDisk.notice;
    if (!onDisk.mayReplace()) return path + ": damaged and could not be kept aside";
    now = req.now;
  } else if (!decoded) {
    now = Saved{};  // no file yet
  }
  if (!onDisk.damaged) {
    addCounts(now.Life, req.since.Life, req.now.Life.BestChain);
    addCounts(now.Life2, req.since.Life2, req.now.Life2.BestChain);
  }
  if (auto e = platform::WriteFileAtomic(path, Encode(now)); !e.empty()) return e;
  written = now;
  return {};
}

}  // namespace vantor::stats
