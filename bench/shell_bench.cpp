// The shell's additions on the open ROM set: a quick state saved and loaded
// (capture, file bytes, decode, restore), one tick of the rewind history
// (capture and push) beside the machine frame it follows, the history's
// memory over a minute of play, and the size of an hour's recording.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "app/app.h"
#include "app/replayfile.h"
#include "app/rewind.h"
#include "platform/headless/host.h"
#include "romset/openset.h"

namespace {

using namespace vantor;
namespace ph = platform::headless;

// An application on the open set, a game started and under way.
struct Running {
  ph::Host host;
  std::unique_ptr<app::App> a = std::make_unique<app::App>(host);
  int frame = 0;
  Running() {
    app::StartOptions o;
    o.romset = VANTOR_BINARY_DIR "/romset/ravlin.zip";
    o.userConfig = false;
    if (!a->Start(o).empty()) std::abort();
    for (int i = 0; i < 400; ++i) step();
  }
  // One machine frame with the autopilot, coining and starting between games.
  void step() {
    game::Game& g = *a->g;
    const bool idle = !g.ActiveGame();
    g.In0 = idle && (frame % 120) < 4 ? 0xFE : idle && (frame % 120) >= 60 && (frame % 120) < 64 ? 0xF7 : 0xFF;
    g.In1 = g.In2 = romsettest::autopilot(g, frame);
    g.Frame();
    ++frame;
  }
};

void BM_StateSaveLoad(benchmark::State& st) {
  Running r;
  app::Snapshot s, back;
  for (auto _ : st) {
    app::Capture(*r.a->g, r.a->synth.get(), r.a->sndIRQ, *r.a->tr, s);
    const auto file = app::EncodeStateFile(s, r.a->romSetDigest());
    if (!app::DecodeStateFile(file, r.a->romSetDigest(), back).empty()) st.SkipWithError("refused");
    app::Restore(back, *r.a->g, r.a->synth.get(), r.a->sndIRQ, *r.a->tr);
    benchmark::DoNotOptimize(r.a->g->ram.data());
  }
  st.counters["state_bytes"] = static_cast<double>(app::SnapshotBytes() + 50);
}
BENCHMARK(BM_StateSaveLoad);

// The machine frame alone, for comparison with the next one.
void BM_FrameOnly(benchmark::State& st) {
  Running r;
  for (auto _ : st) r.step();
}
BENCHMARK(BM_FrameOnly);

// A frame plus what rewind adds to every tick of play: the state captured
// and pushed into the history. Also reports the history's memory once a
// minute of play (3600 ticks) is kept.
void BM_FrameWithRewind(benchmark::State& st) {
  Running r;
  auto h = std::make_unique<app::Rewind>();
  app::Snapshot s;
  for (int i = 0; i < 3600; ++i) {
    r.step();
    app::Capture(*r.a->g, r.a->synth.get(), r.a->sndIRQ, *r.a->tr, s);
    h->Push(s);
  }
  const double used60 = static_cast<double>(h->Used());
  const double kept = h->Size();
  for (auto _ : st) {
    r.step();
    app::Capture(*r.a->g, r.a->synth.get(), r.a->sndIRQ, *r.a->tr, s);
    h->Push(s);
  }
  st.counters["bytes_for_60s"] = used60;
  st.counters["entries_60s"] = kept;
  st.counters["footprint_bytes"] = static_cast<double>(h->Footprint());
}
BENCHMARK(BM_FrameWithRewind);

// An hour of autopilot play (a new press of fire every other frame, the
// busiest input a player gives) recorded: the file's size.
void BM_ReplayHour(benchmark::State& st) {
  const std::string path = "/tmp/vantor-bench-" + std::to_string(::getpid()) + ".replay";
  double bytes = 0;
  for (auto _ : st) {
    Running r;
    app::Recorder rec;
    if (!rec.Begin(path, app::Recorder::Create::Replace, r.a->romSetDigest(), r.a->g->Dsw0, r.a->g->Dsw1, nullptr,
                   "bench")
             .empty())
      std::abort();
    for (int t = 0; t < 60 * 60 * 60; ++t) {
      r.step();
      const game::Game& g = *r.a->g;
      rec.Tick(g.In0, g.In1, g.In2, g.Dsw0, g.Dsw1, true);
    }
    rec.Finish();
    struct stat sb {};
    ::stat(path.c_str(), &sb);
    bytes = static_cast<double>(sb.st_size);
  }
  std::remove(path.c_str());
  st.counters["bytes_per_hour"] = bytes;
}
BENCHMARK(BM_ReplayHour)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
