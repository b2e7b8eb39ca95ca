#include "headless/runner.h"

#include <array>
#include <cstdio>
#include <memory>

#include "app/app.h"
#include "headless/feeder.h"
#include "headless/keyscript.h"
#include "headless/report.h"
#include "headless/trace.h"
#include "platform/files.h"
#include "platform/headless/host.h"
#include "sound/wav.h"
#include "video/png.h"

namespace vantor::headless {

namespace {

namespace ph = platform::headless;

struct EventSink {
  platform::AtomicWriter* w = nullptr;
  int frame = 0;
  std::string err;
  static void On(void* ctx, const game::Event& e) {
    auto* s = static_cast<EventSink*>(ctx);
    if (s->w && s->err.empty()) s->err = s->w->Write(EventLine(s->frame, e));
  }
};

}  // namespace

std::string Run(const Options& o) {
  KeyScript script;
  if (!o.keys.empty()) {
    std::string text;
    if (const platform::ReadResult r = platform::ReadRegularFile(o.keys, kKeyScriptLimit, text); !r.ok())
      return "reading " + r.error;
    if (auto e = ParseKeyScript(text, script); !e.empty()) return o.keys + ": " + e;
  }

  platform::AtomicWriter trace, events;
  if (!o.trace.empty())
    if (auto e = trace.Open(o.trace); !e.empty()) return e;
  if (!o.events.empty())
    if (auto e = events.Open(o.events); !e.empty()) return e;
  EventSink sink;
  sink.w = events.IsOpen() ? &events : nullptr;

  ph::Host host;
  auto a = std::make_unique<app::App>(host);
  app::StartOptions so;
  so.romset = o.romset;
  so.classic = o.classic;
  so.userConfig = false;  // no configuration folder unless one is given
  so.configDir = o.configDir;
  if (o.runAhead >= 0) so.runAhead = o.runAhead;
  if (o.hasDsw0) so.dsw0 = o.dsw0;
  if (o.hasDsw1) so.dsw1 = o.dsw1;
  so.record = o.record;
  so.replay = o.replay;
  so.endWithReplay = true;
  if (sink.w) {
    so.tap = &EventSink::On;
    so.tapCtx = &sink;
  }
  if (auto e = a->Start(so); !e.empty()) return e;

  Feeder feed(script);
  // The recording streams to a temporary file beside the target, so an
  // hour of audio does not sit in memory.
  sound::WavStream wav;
  if (!o.wav.empty())
    if (auto e = wav.Open(o.wav); !e.empty()) return e;
  std::vector<std::uint8_t> audio;
  audio.reserve(4 * sound::kFramesPerTick);
  std::array<std::uint8_t, kTraceRecord> rec{};
  GameWatcher games;
  host.SetMaxTicks(o.frames);
  host.beforeTick = [&](int t) {
    sink.frame = t;
    feed.Apply(t, host.input());
  };
  host.afterTick = [&](int t, const platform::Result& r) -> std::string {
    // A frame that stopped on an unported routine, or an Escape that ended
    // the loop before the machine ran, leaves no record.
    if (r.code != platform::Result::Continue) return {};
    games.Frame(a->machine());
    if (trace.IsOpen()) {
      TraceRecord(a->machine(), rec);
      if (auto e = trace.Write(rec); !e.empty()) return e;
    }
    // One tick's audio is rendered whether or not it is written, so that a
    // run without outputs costs what the desktop program's tick costs.
    audio.clear();
    host.PullAudio(sound::kFramesPerTick, audio);
    if (wav.IsOpen())
      if (auto e = wav.Append(audio.data(), audio.size()); !e.empty()) return e;
    for (const Screenshot& s : o.screenshots) {
      if (s.frame != t) continue;
      const platform::Image& scr = host.Screen();
      if (auto e = video::WritePNG(s.path, scr.Pixels().data(), scr.Width(), scr.Height()); !e.empty())
        return e;
    }
    return {};
  };
  std::string stop = a->Run();
  if (a->playingReplay() && stop.empty()) std::printf("%s\n", a->replayLine().c_str());

  if (!sink.err.empty()) return sink.err;
  if (trace.IsOpen())
    if (auto e = trace.Commit(); !e.empty()) return e;
  if (events.IsOpen())
    if (auto e = events.Commit(); !e.empty()) return e;
  if (wav.IsOpen())
    if (auto e = wav.Commit(); !e.empty()) return e;
  // A recording that could not be written, or a replay that stopped at
  // damage after playing its whole chunks: the outputs are in place, and
  // the run still fails.
  if (stop.empty()) stop = a->RecordingFailure();
  if (!o.report.empty() && a->playingReplay() && stop.empty()) {
    // The shell's actions, read again from the file up to where the run
    // stopped.
    RunReport rep;
    rep.romset = assets::DigestHex(a->romSetDigest(), 16);
    rep.frames = a->replayedTicks();
    app::ReplayReader again;
    if (auto e = again.Open(o.replay, a->romSetDigest()); !e.empty()) return "replay " + o.replay + ": " + e;
    if (auto e = CountActions(again, a->replayedTicks(), rep); !e.empty()) return "replay " + o.replay + ": " + e;
    rep.games = games.Games();
    platform::AtomicWriter w;
    if (auto e = w.Open(o.report); !e.empty()) return e;
    if (auto e = w.Write(ReportJson(rep)); !e.empty()) return e;
    if (auto e = w.Commit(); !e.empty()) return e;
  }
  return stop;
}

}  // namespace vantor::headless
