// The application on the open ROM set, driven by the headless backend:
// one whole tick (Update, Draw of the current layout and one tick's 800
// audio frames pulled through the audio player's reader), and the
// landscape picture with both player panels and the plus panels as the
// application draws it. Every figure also carries x_floor, its time as a
// multiple of a plain copy of the bytes a frame must produce (the 224 x 256
// and 384 x 216 RGBA buffers), measured in the same process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/app.h"
#include "platform/headless/host.h"
#include "sound/wav.h"

namespace {

using namespace vantor;
using platform::Key;
namespace ph = platform::headless;

const char* kRomSet = VANTOR_BINARY_DIR "/romset/ravlin.zip";

// Seconds one copy of both frames' RGBA bytes takes: the median of 31
// rounds of 64 copies.
double floorSeconds() {
  static const double s = [] {
    const std::size_t n = video::kPicBytes + video::kFrameBytes;
    std::vector<std::uint8_t> src(n, 7), dst(n);
    std::vector<double> rounds;
    for (int r = 0; r < 31; ++r) {
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < 64; ++i) {
        std::memcpy(dst.data(), src.data(), n);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
      }
      rounds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 64);
    }
    std::nth_element(rounds.begin(), rounds.begin() + 15, rounds.end());
    return rounds[15];
  }();
  return s;
}

using Clock = std::chrono::steady_clock;

// x_floor: the wall time per iteration of the loop that began at t0 over
// the floor's time.
void floorRatio(benchmark::State& st, Clock::time_point t0) {
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  if (st.iterations() > 0) st.counters["x_floor"] = s / static_cast<double>(st.iterations()) / floorSeconds();
}

// The application started on the open set with 255 lives and played by a
// fixed script: coins and a one- or two-player start, then turning in
// turns of 90 ticks with the fire button tapped every four.
struct Playing {
  ph::Host host;
  std::unique_ptr<app::App> a;
  std::vector<std::uint8_t> audio;
  int t = 0;

  bool start(bool classic, int players) {
    struct stat st {};
    if (::stat(kRomSet, &st) != 0) return false;
    app::StartOptions o;
    o.romset = kRomSet;
    o.classic = classic;
    o.userConfig = false;
    o.dsw1 = 0x48;  // 255 lives
    a = std::make_unique<app::App>(host);
    if (!a->Start(o).empty()) return false;
    audio.reserve(4 * sound::kFramesPerTick);
    for (; t < 1500; ++t) {
      ph::Input& in = host.input();
      in.keys = {};
      in.set(Key::Digit5, (t >= 60 && t < 66) || (players == 2 && t >= 90 && t < 96));
      in.set(players == 2 ? Key::Digit2 : Key::Digit1, t >= 200 && t < 206);
      if (tick().code != platform::Result::Continue) return false;
    }
    return a->g->rb(0xAD30) != 0;  // a game is running
  }

  platform::Result tick() {
    if (t >= 300) {
      ph::Input& in = host.input();
      in.set(Key::ArrowLeft, (t / 90) % 2 == 0);
      in.set(Key::ArrowRight, (t / 90) % 2 == 1);
      in.set(Key::Z, (t / 4) % 2 == 1);
    }
    const platform::Result r = host.Tick(*a);
    audio.clear();
    host.PullAudio(sound::kFramesPerTick, audio);
    ++t;
    return r;
  }
};

void appTick(benchmark::State& st, bool classic, int runAhead = 0, int rotation = 0) {
  Playing p;
  if (!p.start(classic, 1)) {
    st.SkipWithError("open ROM set not available or no game running");
    return;
  }
  p.a->runAhead.setFrames(runAhead);
  p.a->options.rotation = rotation;
  floorSeconds();
  const Clock::time_point t0 = Clock::now();
  for (auto _ : st) {
    if (p.tick().code != platform::Result::Continue) {
      st.SkipWithError("the loop ended");
      return;
    }
    benchmark::DoNotOptimize(p.audio.data());
  }
  floorRatio(st, t0);
}

// Landscape with the plus panels, the program's default.
void BM_AppTick(benchmark::State& st) { appTick(st, false); }
BENCHMARK(BM_AppTick);

void BM_AppTickClassic(benchmark::State& st) { appTick(st, true); }
BENCHMARK(BM_AppTickClassic);

// The upright picture turned a quarter for a monitor on its side.
void BM_AppTickTurned(benchmark::State& st) { appTick(st, true, 0, 90); }
BENCHMARK(BM_AppTickTurned);

// The upright layout with the picture 0 to 4 frames ahead: the difference
// to Arg 0 is what run-ahead adds per tick.
void BM_AppTickRunAhead(benchmark::State& st) { appTick(st, true, static_cast<int>(st.range(0))); }
BENCHMARK(BM_AppTickRunAhead)->DenseRange(0, 4);

// What run-ahead adds to a tick alone: the copy of the machine and its N
// frames, from the same state each time.
void BM_RunAheadFrames(benchmark::State& st) {
  Playing p;
  if (!p.start(true, 1)) {
    st.SkipWithError("open ROM set not available or no game running");
    return;
  }
  p.a->runAhead.setFrames(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    p.a->runAheadFrames(true, false);
    benchmark::DoNotOptimize(p.a->runAhead.shown());
  }
}
BENCHMARK(BM_RunAheadFrames)->DenseRange(1, 4);

// The application's Draw of one busy two-player frame in the landscape
// layout: picture, shared HUD, both player panels, the plus panels and the
// DIP button, uploaded onto the screen image.
void BM_AppDrawLandscapeBothPanels(benchmark::State& st) {
  Playing p;
  if (!p.start(false, 2)) {
    st.SkipWithError("open ROM set not available or no game running");
    return;
  }
  game::Game view;
  for (int i = 0; i < 2; ++i) {
    if (!p.a->g->PlayerHUD(i, view).ok) {
      st.SkipWithError("a player has no panel");
      return;
    }
  }
  platform::Image screen;
  screen.Resize(app::kLandscape.w, app::kLandscape.h);
  floorSeconds();
  const Clock::time_point t0 = Clock::now();
  for (auto _ : st) {
    p.a->Draw(screen);
    benchmark::DoNotOptimize(screen.Pixels().data());
  }
  floorRatio(st, t0);
}
BENCHMARK(BM_AppDrawLandscapeBothPanels);

// Start-up of the whole application to its first drawn frame: ROM set
// loading, graphics decoding, the booted machine, the synthesizer and the
// first tick.
void BM_AppStartUpToFirstFrame(benchmark::State& st) {
  struct stat s {};
  if (::stat(kRomSet, &s) != 0) {
    st.SkipWithError("open ROM set not available");
    return;
  }
  floorSeconds();
  const Clock::time_point t0 = Clock::now();
  for (auto _ : st) {
    ph::Host host;
    auto a = std::make_unique<app::App>(host);
    app::StartOptions o;
    o.romset = kRomSet;
    o.userConfig = false;
    if (!a->Start(o).empty()) {
      st.SkipWithError("start-up failed");
      return;
    }
    benchmark::DoNotOptimize(host.Tick(*a).code);
  }
  floorRatio(st, t0);
}
BENCHMARK(BM_AppStartUpToFirstFrame);

// The floor itself, through the same counter (x_floor close to 1).
void BM_AppCopyFloor(benchmark::State& st) {
  const std::size_t n = video::kPicBytes + video::kFrameBytes;
  std::vector<std::uint8_t> src(n, 7), dst(n);
  floorSeconds();
  const Clock::time_point t0 = Clock::now();
  for (auto _ : st) {
    std::memcpy(dst.data(), src.data(), n);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  floorRatio(st, t0);
}
BENCHMARK(BM_AppCopyFloor);

}  // namespace
