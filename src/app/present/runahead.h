// Run-ahead: the picture shown after tick t is the one of frame t + N,
// computed on a copy of the machine from the state after tick t with tick
// t's inputs held, then thrown away. The copy has no event sink and hands
// no sound commands on: the sound, the trace, the events and the
// statistics all come from the real frames.
//
// Owns: N, the copy of the machine with its state and tracker, and
// whether this tick's picture is the copy's. Touches: reads the real
// machine and tracker (a state captured from them); changes neither.
#pragma once

#include <cstdint>
#include <memory>

#include "app/snapshot.h"
#include "assets/roms.h"
#include "game/game.h"
#include "stats/tracker.h"

namespace vantor::app {

class RunAhead {
 public:
  static constexpr int kMaxFrames = 4;

  // Frames shown ahead, 0 (off) to kMaxFrames.
  void setFrames(int n);
  int frames() const { return frames_; }

  // At a tick's start: whether the last tick showed the copy; this tick
  // shows the real machine unless after() says otherwise.
  bool beginTick() {
    const bool was = shown_;
    shown_ = false;
    return was;
  }
  // After a tick in play. ran: the tick ran a frame; wasShown: the last
  // tick showed the copy; keepPicture: a held tick whose picture stays
  // (paused, not rewinding).
  void after(bool ran, bool wasShown, bool keepPicture, const game::Game& g, std::uint32_t handOff,
             const stats::Tracker& tr, const assets::ROMs& roms);

  bool shown() const { return shown_; }
  // The machine whose picture this tick shows.
  const game::Game& picture(const game::Game& real) const { return shown_ ? *ahead_ : real; }

 private:
  int frames_ = 0;
  std::unique_ptr<game::Game> ahead_;  // the copy run ahead (no events, no sound)
  std::unique_ptr<Snapshot> state_;
  std::unique_ptr<stats::Tracker> tracker_;  // takes the copy's share of the state
  bool shown_ = false;
};

}  // namespace vantor::app
