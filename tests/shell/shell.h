// Runs of vantor-headless over the open ROM set with generated key
// scripts, and the pieces of their outputs the tests compare: one trace
// record or one tick of audio.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/app.h"
#include "headless/options.h"
#include "headless/runner.h"
#include "headless/trace.h"
#include "platform/files.h"
#include "platform/headless/host.h"
#include "support/romfixture.h"

namespace vantor::shell {

inline const std::string kOpenSet = VANTOR_BINARY_DIR "/romset/ravlin.zip";
inline const std::string kHeadless = VANTOR_BINARY_DIR "/vantor-headless";
constexpr std::size_t kTickAudio = 800 * 4;

// Game inputs that keep a one-player game busy: a coin, a start, then
// turning and firing in a pattern that changes every few frames.
inline std::string play(int f) {
  if (f >= 30 && f < 34) return "Digit5";
  if (f >= 90 && f < 94) return "Digit1";
  if (f < 150) return "-";
  static const char* kMoves[] = {"ArrowLeft,Z", "Z", "ArrowRight", "ArrowUp,Z", "-", "ArrowDown"};
  return kMoves[(f / 7 + f / 53) % 6];
}

// A key script with one line per frame from what(f).
inline std::string script(int frames, const std::function<std::string(int)>& what) {
  std::string s;
  for (int f = 0; f < frames; ++f) s += std::to_string(f) + " " + what(f) + "\n";
  return s;
}

struct Outputs {
  std::string trace, wav, events, out;  // out: what the run printed
  std::string record(int i) const { return trace.substr(i * headless::kTraceRecord, headless::kTraceRecord); }
  std::string audio(int i) const { return wav.substr(44 + i * kTickAudio, kTickAudio); }
  int records() const { return static_cast<int>(trace.size() / headless::kTraceRecord); }
};

// Runs the runner in this process with args (ROM set first) and a key
// script (none when empty); trace, WAV and events go to dir.
inline std::string runIn(const std::string& dir, std::vector<std::string> args,
                         const std::string& keys, Outputs& out) {
  platform::MakeDirs(dir);
  if (!keys.empty()) {
    platform::WriteFileAtomic(dir + "/keys.txt", keys);
    args.push_back("--keys=" + dir + "/keys.txt");
  }
  args.push_back("--trace=" + dir + "/trace.bin");
  args.push_back("--wav=" + dir + "/audio.wav");
  args.push_back("--events=" + dir + "/events.txt");
  headless::Options o;
  if (auto e = headless::ParseOptions(args, o); !e.empty()) return e;
  ::testing::internal::CaptureStdout();
  const std::string e = headless::Run(o);
  out.out = ::testing::internal::GetCapturedStdout();
  platform::ReadFile(dir + "/trace.bin", out.trace);
  platform::ReadFile(dir + "/audio.wav", out.wav);
  platform::ReadFile(dir + "/events.txt", out.events);
  return e;
}

// hiscores/<first 16 hex digits of the open set's SHA-256>.json in cfg.
inline std::string hiScoresPath(const std::string& cfg) {
  static const std::string name = [] {
    auto roms = std::make_unique<assets::ROMs>();
    assets::Load(kOpenSet, *roms);
    return assets::DigestHex(assets::RomSetDigest(*roms), 16);
  }();
  return cfg + "/hiscores/" + name + ".json";
}

// Runs `frames` ticks of the key script from keys(f) and records them into
// dir/run.replay; empty on success.
inline std::string recordRun(const std::string& dir, int frames, const std::function<std::string(int)>& keys,
                             Outputs& out) {
  return runIn(dir + "/rec", {kOpenSet, "--frames=" + std::to_string(frames), "--record=" + dir + "/run.replay"},
               script(frames, keys), out);
}

// Runs the real program; its exit status, and stderr in err.
inline int runProgram(const std::string& args, std::string& err) {
  const testing::TempDir tmp("shell-err");
  const std::string errFile = tmp.path() + "/stderr";
  const int st = std::system((kHeadless + " " + args + " >/dev/null 2>" + errFile).c_str());
  err.clear();
  platform::ReadFile(errFile, err);
  std::remove(errFile.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// An application on the open set over the headless backend.
struct Shell {
  std::string cfg;
  platform::headless::Host host;
  std::unique_ptr<app::App> a = std::make_unique<app::App>(host);
  explicit Shell(std::string folder) : cfg(std::move(folder)) {}
  std::string start() {
    app::StartOptions o;
    o.romset = kOpenSet;
    o.userConfig = false;
    o.configDir = cfg;
    return a->Start(o);
  }
  void tick(std::initializer_list<platform::Key> keys = {}) {
    host.input().keys = {};
    for (platform::Key k : keys) host.input().set(k, true);
    host.Tick(*a);
  }
  void run(int n) {
    for (int i = 0; i < n; ++i) tick();
  }
};

}  // namespace vantor::shell
