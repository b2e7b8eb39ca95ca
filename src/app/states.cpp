// The tick around the machine's frame: time control's plan carried out at
// its start (the quick state, SaveState / LoadState, and rewind), the
// frame at its end. Everything here acts at the start of a tick, before
// that tick's frame, so a state saved at tick t and loaded at tick u makes
// tick u repeat tick t.
#include <algorithm>

#include "app/app.h"
#include "app/config.h"
#include "platform/files.h"

namespace vantor::app {

using platform::Result;

namespace {

constexpr std::size_t kMaxStateBytes = 1 << 20;

std::string upper(std::string s) {
  for (char& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return s;
}

}  // namespace

void App::beginTick() {
  // The rewind history gets the state every frame leaves behind.
  if (time.lastRan()) {
    const std::uint32_t tick = playback.recording() ? playback.recorder().Ticks()
                               : playback.replaying() ? static_cast<std::uint32_t>(playback.played())
                                                      : 0;
    states.push(running(), tick);
  }
  plan_ = time.plan(input.actions(), {.focused = host_.HasFocus(),
                                      .pauseOnFocusLoss = options.pauseOnFocusLoss,
                                      .keysTaken = dip->Open || controls.open() || opts.Open || playback.replaying(),
                                      .binding = controls.open()});
  if (plan_.record) toggleRecording();
  if (plan_.ranked) startRanked();
  if (plan_.saveState) saveQuick();
  if (plan_.loadState) loadQuick();
  if (plan_.rewind) rewindStep();
}

Result App::endTick(bool inGame) {
  if (reader_) reader_->silent.store(plan_.hold, std::memory_order_relaxed);
  Result res = Result::Ok();
  if (!plan_.hold) {
    if (!g->Frame()) {
      res = Result::Error(g->StopMessage());
    } else {
      tr->Frame();
      if (inGame) {
        newcomer.watch(*g, tr->Playing);
        if (trFrames < 600) ++trFrames;
        if (trFrames >= 600 && tr->Dirty) {
          trFrames = 0;
          saveStats();
        }
      }
      soundHandOff();
      watchHiScores();
      time.ran();
    }
  }
  if (playback.recording())
    if (auto e = playback.recorder().Tick(g->In0, g->In1, g->In2, g->Dsw0, g->Dsw1, !plan_.hold); !e.empty())
      recordingFailed(e);
  if (!plan_.hold && ranked->over(tr->Playing)) finishRanked();
  return res;
}

std::string App::stateFile() const {
  if (settings.folder().empty()) return {};
  return joinPath(joinPath(settings.folder(), "states"), assets::DigestHex(romDigest, 16) + ".state");
}

void App::saveQuick() {
  const Snapshot& q = states.saveQuick(running());
  say("STATE SAVED");
  if (const std::string p = stateFile(); !p.empty()) {
    // Written by the writer; a failure reported later replaces the notice.
    settings.post(
        "",
        [dir = joinPath(settings.folder(), "states"), p, bytes = EncodeStateFile(q, romDigest)] {
          std::string e = platform::MakeDirs(dir);
          if (e.empty())
            e = platform::WriteFileAtomic(p, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
          return e;
        },
        [this](const std::string& e) {
          if (!e.empty()) say("STATE SAVED FOR THIS RUN ONLY: " + upper(e));
        });
  }
}

void App::loadQuick() {
  if (!states.quick()) {
    const std::string p = stateFile();
    std::string text;
    platform::ReadResult r;
    r.state = platform::ReadState::Missing;
    if (!p.empty()) r = platform::ReadRegularFile(p, kMaxStateBytes, text);
    if (r.state == platform::ReadState::Missing) {
      say("NO STATE");
      return;
    }
    if (!r.ok()) {
      say("STATE REFUSED: " + upper(r.error));
      return;
    }
    auto s = std::make_unique<Snapshot>();
    const auto* b = reinterpret_cast<const std::uint8_t*>(text.data());
    bool impossible = false;
    std::string e = DecodeStateFile({b, text.size()}, romDigest, *s, &impossible);
    // A whole file that is no state of this machine (impossible fields, or
    // a machine that stops at its first frame) would fail every later load
    // too: it is kept as .bad and the machine goes on untouched.
    if (e.empty() && !TrialFrame(*s, *g).empty()) {
      e = "machine stops at once";
      impossible = true;
    }
    if (!e.empty()) {
      std::string kept;
      if (impossible) platform::KeepDamaged(p, kept);
      say("STATE REFUSED: " + upper(e));
      return;
    }
    states.holdQuick(std::move(s));
  }
  states.loadQuick(running());
  if (playback.recording()) {
    const auto bytes = EncodeStateFile(*states.quick(), romDigest);
    std::vector<std::uint8_t> data;
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(bytes.size() >> (8 * i)));
    data.insert(data.end(), bytes.begin(), bytes.end());
    playback.recorder().Action(rec::Load, data);
  }
  say("STATE LOADED");
}

void App::rewindStep() {
  time.rewound();
  states.back(running());
  // Recorded as the tick it landed on (the oldest kept one when there was
  // nothing further back), so that its replay goes to the same tick.
  if (playback.recording()) {
    if (states.kept() == 0) {
      playback.recorder().Action(rec::Rewound);
    } else {
      const std::uint32_t t = states.newestTick();
      const std::uint8_t d[4] = {static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(t >> 8),
                                 static_cast<std::uint8_t>(t >> 16), static_cast<std::uint8_t>(t >> 24)};
      playback.recorder().Action(rec::RewoundTo, d);
    }
  }
}

void App::rewindTo(std::uint32_t tick) {
  time.rewound();
  states.backTo(running(), tick);
}

}  // namespace vantor::app
