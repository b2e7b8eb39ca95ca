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
#include "version.h"

namespace vantor::app {

using platform::Result;

namespace {

std::string upperText(std::string s) {
  for (char& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return s;
}

}  // namespace

// A recording named on the command line replaces a regular file there; one
// the program names itself (Record) must take a free name.
std::string App::beginRecording(const std::string& path, bool fromPowerOn) {
  return beginRecordingAs(path, fromPowerOn, Recorder::Create::Replace);
}

std::string App::beginRecordingAs(const std::string& path, bool fromPowerOn, Recorder::Create how) {
  const Snapshot* start = nullptr;
  if (!fromPowerOn) {
    // The recording starts from this tick's state with an empty rewind
    // history, as its replay will.
    start = &states.capture(running());
  }
  if (auto e = playback.begin(settings.writer(), path, how, romDigest, g->Dsw0, g->Dsw1, start,
                              "vantor " + std::string(kVersion), runMarks());
      !e.empty())
    return "recording " + path + ": " + e;
  if (!fromPowerOn) states.clearHistory();
  // A recording begun in slow motion plays back at that speed.
  if (speed.percent() != kSpeedMax)
    playback.recorder().Action(rec::Speed, std::array{static_cast<std::uint8_t>(speed.percent())});
  return {};
}

void App::recordingFailed(const std::string& why) {
  ranked->end();
  const std::string line = "recording " + playback.recordPath() + ": " + why;
  if (playback.failed(line)) tell(line);
  say("RECORDING STOPPED: " + upperText(why));
}

void App::endRecording() {
  if (!playback.recording()) return;
  const std::string e = playback.recorder().Finish();
  if (e.empty()) {
    say("RECORDING SAVED");
    return;
  }
  const std::string line = "recording " + playback.recordPath() + ": " + e;
  if (playback.failed(line)) tell(line);
  say("RECORDING NOT SAVED: " + upperText(e));
}

void App::toggleRecording() {
  if (playback.recording()) {
    if (ranked->active()) {
      finishRanked();  // the player ends the ranked run early
      return;
    }
    endRecording();
    return;
  }
  if (recordNew("", false)) say("RECORDING");
}

bool App::recordNew(const std::string& prefix, bool fromPowerOn) {
  if (settings.folder().empty()) {
    say("NO SETTINGS FOLDER: NOT RECORDING");
    return false;
  }
  const std::string dir = joinPath(settings.folder(), "replays");
  if (!platform::MakeDirs(dir).empty()) {
    say("RECORDING FAILED");
    return false;
  }
  const std::time_t now = std::time(nullptr);
  const std::tm tm = platform::LocalTime(now);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  // Created exclusively: two programs recording in the same second take
  // two names.
  for (int n = 1; n < 100; ++n) {
    const std::string path =
        joinPath(dir, prefix + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".replay");
    playback.clearTaken();
    const std::string e = beginRecordingAs(path, fromPowerOn, Recorder::Create::Exclusive);
    if (e.empty()) return true;
    if (!playback.taken()) {
      tell(e);
      say("RECORDING FAILED");
      return false;
    }
  }
  say("RECORDING FAILED");
  return false;
}

void App::applyActions(const ReplayTick& t) {
  // The reader checked every action of the chunk (kinds, lengths, writes
  // inside work RAM, states that decode); the reads stay inside t.actions.
  const std::span<const std::uint8_t> a = t.actions;
  std::size_t i = 0;
  const auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(a[at] | a[at + 1] << 8); };
  while (i < a.size()) {
    const std::uint8_t kind = a[i++];
    if (kind == rec::Reset && a.size() - i >= 2) {
      g->Dsw0 = a[i];
      g->Dsw1 = a[i + 1];
      i += 2;
      resetMachine();
    } else if (kind == rec::Write && a.size() - i >= 4) {
      const auto addr = static_cast<std::uint16_t>(u16(i));
      const std::size_t n = std::min(u16(i + 2), a.size() - i - 4);
      pokeRAM(addr, a.subspan(i + 4, n));
      i += 4 + n;
    } else if (kind == rec::Load && a.size() - i >= 4) {
      const std::size_t n = std::min(u16(i) | u16(i + 2) << 16, a.size() - i - 4);
      states.loadFile(running(), a.subspan(i + 4, n), romDigest);
      i += 4 + n;
    } else if (kind == rec::Rewound) {
      rewindStep();
    } else if (kind == rec::RewoundTo && a.size() - i >= 4) {
      rewindTo(static_cast<std::uint32_t>(u16(i) | u16(i + 2) << 16));
      i += 4;
    } else if (kind == rec::Speed && a.size() - i >= 1) {
      setSpeed(a[i]);
      i += 1;
    } else {
      break;  // never after the reader's checks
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
    ReplayTick t;
    const ReplayReader::Step step = playback.ended() ? ReplayReader::Step::End : playback.replay().Next(t);
    if (step != ReplayReader::Step::Tick) {
      if (!playback.ended() && step == ReplayReader::Step::Damaged) {
        // Every whole chunk before the damage was played.
        playback.replayFailed("replay " + playback.replayPath() + ": " + playback.replay().Error());
        if (!playback.callerReports()) tell(playback.failure());
        say("REPLAY " + upperText(playback.replay().Error()));
      } else if (!playback.ended() && !playback.endsWithIt()) {
        say("REPLAY ENDED");
      }
      playback.end();
      if (playback.endsWithIt()) return Result::Done();
      plan_.hold = true;
    } else {
      playback.playedOne();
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
                playback.played(), g->Score(0), g->Score(1), g->HiScore());
  return line;
}

}  // namespace vantor::app
