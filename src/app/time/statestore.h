// The states time control carries out its plan with: the quick state, the
// rewind history and the scratch state a tick captures into.
//
// Owns: the quick state (when one was saved or loaded), the rewind history
// and the scratch state.
// Touches: the running parts it is handed for a call (capture reads them,
// a load or a step back writes them); never the disk (the caller reads and
// writes the state file).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "app/rewind.h"
#include "app/snapshot.h"

namespace vantor::app {

// What a state holds, as the App runs it.
struct Running {
  game::Game& g;
  sound::Synth* synth;  // null without sound
  std::uint32_t& handOff;
  stats::Tracker& tr;
};

class StateStore {
 public:
  // Makes the scratch state and the history's arena (once, at start-up:
  // the ticks allocate nothing).
  void make();

  // The state the last frame left, into the history tagged with its tick.
  void push(const Running& m, std::uint32_t tick);
  // One step back: the history's previous entry goes into m. False with
  // nothing further back.
  bool back(const Running& m);
  // Back to the newest entry at or before tick (or the oldest kept one).
  void backTo(const Running& m, std::uint32_t tick);
  // Entries kept, and the newest one's tick.
  int kept() const { return history_->Size(); }
  std::uint32_t newestTick() const { return history_->NewestTick(); }
  void clearHistory() { history_->Clear(); }
  const Rewind& history() const { return *history_; }

  // The quick state: saved from m, held, put into m.
  const Snapshot& saveQuick(const Running& m);
  const Snapshot* quick() const { return quick_.get(); }
  void holdQuick(std::unique_ptr<Snapshot> s) { quick_ = std::move(s); }
  void loadQuick(const Running& m) const { Restore(*quick_, m.g, m.synth, m.handOff, m.tr); }

  // m captured into the scratch state (a recording's start).
  const Snapshot& capture(const Running& m);
  // A state file's bytes put into m when they decode. False otherwise.
  bool loadFile(const Running& m, std::span<const std::uint8_t> file, const assets::Digest& romSet);

 private:
  std::unique_ptr<Snapshot> quick_;
  std::unique_ptr<Snapshot> scratch_;  // the state captured at each tick's start
  std::unique_ptr<Rewind> history_;
};

}  // namespace vantor::app
