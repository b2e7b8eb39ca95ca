// The outputs of a run checked against each other and against the inputs
// before anything is written: a trace over the ROM set would destroy it,
// two outputs on one file would lose one of them.
#include <filesystem>
#include <system_error>
#include <vector>

#include "headless/options.h"
#include "headless/paths.h"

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


// Names in the configuration folder that only the program writes.
constexpr const char* kSettingsFiles[] = {"stats.json", "dips.json", "options.json", "plus.txt", "settings.lock"};
constexpr const char* kSettingsFolders[] = {"states", "hiscores", "replays"};

// What of the configuration folder cfg the output n would overwrite, or
// empty.
std::string settingsFileOf(const Named& n, const Named& cfg) {
  const std::u8string parent = n.canon.parent_path().u8string();
  const bool direct = same(name("", std::string(parent.begin(), parent.end())), cfg);
  const std::u8string leaf8 = n.canon.filename().u8string();
  const std::string leaf(leaf8.begin(), leaf8.end());
  if (direct)
    for (const char* f : kSettingsFiles)
      if (leaf == f) return f;
  for (const char* d : kSettingsFolders) {
    if (direct && leaf == d) return std::string(d) + "/";
    const fs::path dir = cfg.canon / d;
    for (fs::path p = n.canon.parent_path(); p.has_relative_path(); p = p.parent_path())
      if (p == dir) return std::string(d) + "/";
  }
  return {};
}

std::string inputName(const Named& in) {
  if (in.option == "--keys") return "the key script";
  if (in.option == "--replay") return "the replay it plays";
  return "the file of " + in.option;
}

}  // namespace

std::string CheckOutputs(const RunFiles& f) {
  std::vector<Named> outs;
  for (const NamedPath& p : f.outputs) outs.push_back(name(p.option, p.path));
  const Named rom = name("ROMSET", f.romset);
  std::vector<Named> ins;
  for (const NamedPath& p : f.inputs) ins.push_back(name(p.option, p.path));
  const bool hasCfg = !f.configDir.empty();
  const Named cfg = name("", hasCfg ? f.configDir : std::string("."));
  for (std::size_t i = 0; i < outs.size(); ++i) {
    const Named& n = outs[i];
    const std::string what = n.option + " " + quoted(n.path);
    if (n.folder || n.path.ends_with('/') || n.path.ends_with('\\')) return what + " is a folder";
    if (!f.romset.empty()) {
      if (same(n, rom)) return what + " is the ROM set";
      if (rom.folder) {
        const std::u8string parent = n.canon.parent_path().u8string();
        const Named folder = name("", std::string(parent.begin(), parent.end()));
        if (same(folder, rom)) return what + " is inside the ROM set folder";
      }
    }
    for (const Named& in : ins)
      if (same(n, in)) return what + " is " + inputName(in);
    if (hasCfg)
      if (const std::string s = settingsFileOf(n, cfg); !s.empty())
        return what + " is " + s + " of the settings folder";
    for (std::size_t j = 0; j < i; ++j)
      if (same(n, outs[j])) return what + " is also the file of " + outs[j].option;
  }
  return {};
}

std::string CheckOutputPaths(const Options& o) {
  RunFiles f;
  f.romset = o.romset;
  f.configDir = o.configDir;
  if (!o.keys.empty()) f.inputs.push_back({"--keys", o.keys});
  if (!o.replay.empty()) f.inputs.push_back({"--replay", o.replay});
  if (!o.trace.empty()) f.outputs.push_back({"--trace", o.trace});
  if (!o.events.empty()) f.outputs.push_back({"--events", o.events});
  if (!o.wav.empty()) f.outputs.push_back({"--wav", o.wav});
  if (!o.record.empty()) f.outputs.push_back({"--record", o.record});
  if (!o.report.empty()) f.outputs.push_back({"--report", o.report});
  for (const Screenshot& s : o.screenshots) f.outputs.push_back({"--screenshot", s.path});
  return CheckOutputs(f);
}

}  // namespace vantor::headless
