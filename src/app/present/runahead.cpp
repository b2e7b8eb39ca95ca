#include "app/present/runahead.h"

#include <algorithm>

namespace vantor::app {

void RunAhead::setFrames(int n) { frames_ = std::clamp(n, 0, kMaxFrames); }

void RunAhead::after(bool ran, bool wasShown, bool keepPicture, const game::Game& g,
                     std::uint32_t handOff, const stats::Tracker& tr, const assets::ROMs& roms) {
  shown_ = false;
  if (frames_ <= 0) return;
  if (!ran) {
    // Paused: the picture stays as it was; any other held tick (rewind)
    // shows the real machine.
    shown_ = wasShown && keepPicture;
    return;
  }
  if (!ahead_) {
    ahead_ = std::make_unique<game::Game>();
    ahead_->SetROM(roms.Main);
    state_ = std::make_unique<Snapshot>();
    tracker_ = std::make_unique<stats::Tracker>();
  }
  Capture(g, nullptr, handOff, tr, *state_);
  std::uint32_t copyHandOff = 0;
  Restore(*state_, *ahead_, nullptr, copyHandOff, *tracker_);
  ahead_->OnEvent = nullptr;
  for (int i = 0; i < frames_; ++i)
    if (!ahead_->Frame()) return;  // a stop ahead: show the real frame
  shown_ = true;
}

}  // namespace vantor::app
