// Recording and replay: the recording being written (--record=FILE, the
// Record action) and the recording being played (--replay=FILE), with how
// far it played and why either did not end whole.
//
// Owns: the recorder, the replay reader, the replay's count of ticks
// played and its end, the first failure and whether the caller reports it.
// Touches: the files through the recorder (on the writer it is given) and
// the reader; the caller applies what a replayed tick holds and hands the
// recorder each tick's ports and the shell's changes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "app/replayfile.h"

namespace vantor::app {

class Playback {
 public:
  // ---- Recording ----
  bool recording() const { return rec_ && rec_->IsOpen(); }
  // The open recording (only while recording()).
  Recorder& recorder() { return *rec_; }
  const std::string& recordPath() const;
  // Starts a recording; empty on success, else Begin's error (taken() then
  // tells a name that exists already).
  std::string begin(platform::Writer* w, const std::string& path, Recorder::Create how,
                    const assets::Digest& romSet, std::uint8_t dsw0, std::uint8_t dsw1, const Snapshot* start,
                    const std::string& program, std::uint8_t marks = 0);
  bool taken() const { return taken_; }
  void clearTaken() { taken_ = false; }

  // ---- Replay ----
  // Opens a recording to play. endsWithIt: the run ends after its last
  // tick (else the last picture holds).
  std::string openReplay(const std::string& path, const assets::Digest& romSet, bool endsWithIt);
  bool replaying() const { return replay_ != nullptr; }
  ReplayReader& replay() { return *replay_; }
  const std::string& replayPath() const { return replayPath_; }
  bool endsWithIt() const { return endsWithIt_; }
  bool ended() const { return ended_; }
  void end() { ended_ = true; }
  // Ticks of the recording played.
  std::size_t played() const { return played_; }
  void playedOne() { ++played_; }

  // ---- Failures ----
  // Set: a failure is left to the caller (the headless runner) rather than
  // told on stderr.
  void callerReports(bool on) { callerReports_ = on; }
  bool callerReports() const { return callerReports_; }
  // Keeps the first failure; true when it is to be told on stderr.
  bool failed(const std::string& line);
  // A damaged replay: its failure replaces any other.
  void replayFailed(const std::string& line) { failure_ = line; }
  // Why the recording (or the replay played) did not end whole; empty when
  // it did.
  const std::string& failure() const { return failure_; }

 private:
  std::unique_ptr<Recorder> rec_;
  std::unique_ptr<ReplayReader> replay_;
  std::string replayPath_;
  bool endsWithIt_ = false;
  bool ended_ = false;
  std::size_t played_ = 0;
  bool taken_ = false;  // the last exclusive recording name was taken
  bool callerReports_ = false;
  std::string failure_;
};

}  // namespace vantor::app
