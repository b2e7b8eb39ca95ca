// The outputs of a run checked against each other and against the inputs
// before anything is written: a trace over the ROM set would destroy it,
// two outputs on one file would lose one of them.
#include <filesystem>
#include <system_error>
#include <vector>

#include "headless/options.h"

namespace vantor::headless {

namespace {

namespace fs = std::filesystem;

// A path as the file it names: whether it exists and is a folder, and its
// absolute form with symbolic links and ".." resolved as far as it exists.
// Paths are UTF-8 on every system.
struct Named {
  std::string option;  // e.g. "--trace", for messages
  std::string path;    // as given
  fs::path fsPath;
  bool exists = false, folder = false;
  fs::path canon;
};

Named name(std::string option, const std::string& path) {
  Named n;
  n.option = std::move(option);
  n.path = path;
  n.fsPath = fs::path(std::u8string(path.begin(), path.end()));
  std::error_code ec;
  const fs::file_status st = fs::status(n.fsPath, ec);
  n.exists = !ec && fs::exists(st);
  n.folder = n.exists && fs::is_directory(st);
  n.canon = fs::weakly_canonical(fs::absolute(n.fsPath, ec), ec);
  if (ec) n.canon = n.fsPath.lexically_normal();
  return n;
}

// The same file: by the system's file identity when both exist (hard
// links included), else by the resolved path.
bool same(const Named& a, const Named& b) {
  if (a.exists && b.exists) {
    std::error_code ec;
    return fs::equivalent(a.fsPath, b.fsPath, ec) && !ec;
  }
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
    if (n.folder || n.path.ends_with('/') || n.path.ends_with('\\')) return what + " is a folder";
    if (same(n, rom)) return what + " is the ROM set";
    if (rom.folder) {
      const std::u8string parent = n.canon.parent_path().u8string();
      const Named folder = name("", std::string(parent.begin(), parent.end()));
      if (same(folder, rom)) return what + " is inside the ROM set folder";
    }
    if (!o.keys.empty() && same(n, keys)) return what + " is the key script";
    if (!o.replay.empty() && same(n, replay)) return what + " is the replay it plays";
    for (std::size_t j = 0; j < i; ++j)
      if (same(n, outs[j])) return what + " is also the file of " + outs[j].option;
  }
  return {};
}

}  // namespace vantor::headless
