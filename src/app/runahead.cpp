// Run-ahead: the picture shown after tick t is the one of frame t + N,
// computed on a copy of the machine from the state after tick t with tick
// t's inputs held, then thrown away. The copy has no event sink and hands
// no sound commands on: the sound, the trace, the events and the
// statistics all come from the real frames.
#include "app/app.h"

namespace vantor::app {

void App::runAheadFrames(bool ran, bool wasShown) {
  aheadShown = false;
  if (runAhead <= 0) return;
  if (!ran) {
    // Paused: the picture stays as it was; any other held tick (rewind)
    // shows the real machine.
    aheadShown = wasShown && time.paused() && !time.rewinding();
    return;
  }
  if (!ahead) {
    ahead = std::make_unique<game::Game>();
    ahead->SetROM(roms->Main);
    aheadState = std::make_unique<Snapshot>();
    aheadTr = std::make_unique<stats::Tracker>();
  }
  Capture(*g, nullptr, sndIRQ, *tr, *aheadState);
  std::uint32_t handOff = 0;
  Restore(*aheadState, *ahead, nullptr, handOff, *aheadTr);
  ahead->OnEvent = nullptr;
  for (int i = 0; i < runAhead; ++i)
    if (!ahead->Frame()) return;  // a stop ahead: show the real frame
  aheadShown = true;
}

}  // namespace vantor::app
