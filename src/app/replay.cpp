// Recording a run (--record=FILE, the Record action) and playing one back
// (--replay=FILE): the recorder takes each tick's port values and the
// shell's changes to the machine; playing applies them in the same order at
// the same ticks, so the machine, the sound and the events repeat exactly.
#include <cstdio>
#include <ctime>

#include "app/app.h"
#include "app/config.h"
#include "platform/files.h"
#include "platform/system.h"

namespace vantor::app {

using platform::Result;

std::string App::loadReplay(const std::string& path, const assets::Digest& romSet,
                            std::unique_ptr<Replay>& out) {
  std::string text;
  const platform::ReadResult r = platform::ReadRegularFile(path, kMaxReplayBytes, text);
  if (!r.ok()) return "replay " + path + ": " + (r.error.empty() ? "cannot read it" : r.error);
  auto rp = std::make_unique<Replay>();
  const auto* b = reinterpret_cast<const std::uint8_t*>(text.data());
  if (auto e = DecodeReplay({b, text.size()}, romSet, *rp); !e.empty())
    return "replay " + path + ": " + e;
  out = std::move(rp);
  return {};
}

std::string App::beginRecording(const std::string& path, bool fromPowerOn) {
  recorder = std::make_unique<Recorder>();
  const Snapshot* start = nullptr;
  if (!fromPowerOn) {
    // The recording starts from this tick's state with an empty rewind
    // history, as its replay will.
    Capture(*g, synth.get(), sndIRQ, *tr, *scratch);
    start = scratch.get();
    history->Clear();
  }
  if (auto e = recorder->Begin(path, romDigest, g->Dsw0, g->Dsw1, start); !e.empty()) {
    recorder.reset();
    return "recording " + path + ": " + e;
  }
  return {};
}

void App::endRecording() {
  if (!recorder || !recorder->IsOpen()) return;
  const std::string e = recorder->Finish();
  say(e.empty() ? "RECORDING SAVED" : "RECORDING NOT SAVED");
}

void App::toggleRecording() {
  if (recorder && recorder->IsOpen()) {
    endRecording();
    return;
  }
  if (settings.folder().empty()) {
    say("NO SETTINGS FOLDER: NOT RECORDING");
    return;
  }
  const std::string dir = joinPath(settings.folder(), "replays");
  if (!platform::MakeDirs(dir).empty()) {
    say("RECORDING FAILED");
    return;
  }
  const std::time_t now = std::time(nullptr);
  const std::tm tm = platform::LocalTime(now);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string path = joinPath(dir, std::string(stamp) + ".replay");
  for (int n = 2; platform::Exists(path) && n < 100; ++n)
    path = joinPath(dir, std::string(stamp) + "-" + std::to_string(n) + ".replay");
  say(beginRecording(path, false).empty() ? "RECORDING" : "RECORDING FAILED");
}

void App::applyActions(const ReplayTick& t) {
  const std::uint8_t* p = replay->actions.data() + t.actions;
  const std::uint8_t* end = p + t.actionsLen;
  // DecodeReplay checked every action, so the reads stay inside.
  while (p < end) {
    const std::uint8_t kind = *p++;
    if (kind == rec::Reset) {
      g->Dsw0 = p[0];
      g->Dsw1 = p[1];
      p += 2;
      resetMachine();
    } else if (kind == rec::Write) {
      const auto addr = static_cast<std::uint16_t>(p[0] | p[1] << 8);
      const std::size_t n = p[2] | p[3] << 8;
      pokeRAM(addr, {p + 4, n});
      p += 4 + n;
    } else if (kind == rec::Load) {
      const std::size_t n = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::size_t>(p[3]) << 24;
      if (DecodeStateFile({p + 4, n}, romDigest, *scratch).empty())
        Restore(*scratch, *g, synth.get(), sndIRQ, *tr);
      p += 4 + n;
    } else if (kind == rec::Rewound) {
      rewindStep();
    }
  }
}

Result App::replayTick() {
  const padState& s = input.pad();
  // The view works; the game's inputs, the DIP screen and the machine
  // reset do not.
  if (input(Action::Quit) || s.quit) return Result::Done();
  viewActions();
  if (!plan_.hold) {
    if (replayAt >= replay->ticks.size()) {
      if (replayEnds_) return Result::Done();
      if (!replayEnded) say("REPLAY ENDED");
      replayEnded = true;
      plan_.hold = true;
    } else {
      const ReplayTick& t = replay->ticks[replayAt++];
      applyActions(t);
      g->In0 = t.in0;
      g->In1 = t.in1;
      g->In2 = t.in2;
      g->Dsw0 = t.dsw0;
      g->Dsw1 = t.dsw1;
      in1 = t.in1;
      plan_.hold = !t.frame;
    }
  }
  return endTick(true);
}

std::string App::replayLine() const {
  char line[160];
  std::snprintf(line, sizeof line, "replay: %zu frames, player 1 %d, player 2 %d, high score %d",
                replayAt, g->Score(0), g->Score(1), g->HiScore());
  return line;
}

}  // namespace vantor::app
