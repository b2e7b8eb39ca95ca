// The outputs of a run checked against each other and against the inputs
// before anything is written: a trace over the ROM set would destroy it,
// two outputs on one file would lose one of them.
#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "headless/options.h"

namespace vantor::headless {

namespace {

namespace fs = std::filesystem;

// A path as the file it names: the device and inode when it exists, and
// the absolute form with symbolic links resolved as far as they exist.
struct Named {
  std::string option;  // e.g. "--trace", for messages
  std::string path;    // as given
  bool exists = false, folder = false;
  dev_t dev = 0;
  ino_t ino = 0;
  fs::path canon;
};

Named name(std::string option, const std::string& path) {
  Named n;
  n.option = std::move(option);
  n.path = path;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    n.exists = true;
    n.folder = S_ISDIR(st.st_mode);
    n.dev = st.st_dev;
    n.ino = st.st_ino;
  }
  std::error_code ec;
  n.canon = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) n.canon = fs::path(path).lexically_normal();
  return n;
}

bool same(const Named& a, const Named& b) {
  if (a.exists && b.exists) return a.dev == b.dev && a.ino == b.ino;
  return a.canon == b.canon;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::string CheckOutputPaths(const Options& o) {
  std::vector<Named> outs;
  if (!o.trace.empty()) outs.push_back(name("--trace", o.trace));
  if (!o.events.empty()) outs.push_back(name("--events", o.events));
  if (!o.wav.empty()) outs.push_back(name("--wav", o.wav));
  if (!o.record.empty()) outs.push_back(name("--record", o.record));
  for (const Screenshot& s : o.screenshots) outs.push_back(name("--screenshot", s.path));

  const Named rom = name("ROMSET", o.romset);
  const Named keys = name("--keys", o.keys);
  const Named replay = name("--replay", o.replay);
  for (std::size_t i = 0; i < outs.size(); ++i) {
    const Named& n = outs[i];
    const std::string what = n.option + " " + quoted(n.path);
    if (n.folder || n.path.ends_with('/')) return what + " is a folder";
    if (same(n, rom)) return what + " is the ROM set";
    if (rom.folder) {
      const Named parent = name("", n.canon.parent_path().string());
      if (same(parent, rom)) return what + " is inside the ROM set folder";
    }
    if (!o.keys.empty() && same(n, keys)) return what + " is the key script";
    if (!o.replay.empty() && same(n, replay)) return what + " is the replay it plays";
    for (std::size_t j = 0; j < i; ++j)
      if (same(n, outs[j])) return what + " is also the file of " + outs[j].option;
  }
  return {};
}

}  // namespace vantor::headless
