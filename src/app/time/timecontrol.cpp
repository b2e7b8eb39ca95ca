// Pause: the Pause action (Pause, F6, the pad's home button) holds the
// machine, the sound board and the statistics; so does the window losing
// the input focus, while "pauseOnFocusLoss" is on. A held tick runs no
// frame and plays silence; the picture stays as it is. Everything here
// acts at the start of a tick, before that tick's frame, so a state saved
// at tick t and loaded at tick u makes tick u repeat tick t.
#include "app/time/timecontrol.h"

namespace vantor::app {

TickPlan TimeControl::plan(const ActionFrame& acts, const TickSituation& now) {
  lastRan_ = false;
  rewinding_ = false;
  if (acts(Action::Pause) && !now.binding) paused_ = !paused_;
  focusHeld_ = now.pauseOnFocusLoss && !now.focused;
  TickPlan p;
  p.hold = holding();
  // The settings screens take every key for themselves.
  if (now.keysTaken) return p;
  // A paused machine can be saved, loaded and recorded; it cannot rewind.
  p.record = acts(Action::Record);
  p.ranked = acts(Action::Ranked);
  p.saveState = acts(Action::SaveState);
  p.loadState = acts(Action::LoadState);
  if (!p.hold && acts.isHeld(Action::Rewind)) {
    p.rewind = true;
    p.hold = true;
  }
  return p;
}

}  // namespace vantor::app
