// Time control: pause (the Pause action), the hold while the window has
// no input focus, rewind, and the player's asks for a quick state or a
// recording. At the start of each tick it turns that tick's actions into
// one plan (hold the frame or run it; record, save a state, load one,
// step back) which App carries out: the states, the rewind history, the
// recorder and the replay are App's to touch (states.cpp, replay.cpp).
//
// Owns: whether the player paused, whether focus loss holds, whether
// this tick went one frame back, and whether the last tick ran a frame.
// Touches: nothing outside itself; it reads the actions it is given.
#pragma once

#include "app/controls.h"

namespace vantor::app {

// What the tick's start asks for, in the order App carries it out.
struct TickPlan {
  bool hold = false;       // no frame this tick (paused, focus held, rewound)
  bool record = false;     // start or stop a recording
  bool ranked = false;     // start a ranked run
  bool saveState = false;  // the quick state
  bool loadState = false;
  bool rewind = false;     // one frame back
};

// What the plan depends on besides the actions.
struct TickSituation {
  bool focused = true;           // the window has the input focus
  bool pauseOnFocusLoss = true;  // options.json
  bool keysTaken = false;        // a settings screen or a replay has the keys
  bool binding = false;          // the CONTROLS screen is open (it may be binding Pause)
};

class TimeControl {
 public:
  // The start of a tick: the plan for this tick's actions.
  TickPlan plan(const ActionFrame& acts, const TickSituation& now);
  // This tick ran the machine's frame.
  void ran() { lastRan_ = true; }
  // This tick went one frame back (the player's rewind, or a replay's).
  void rewound() { rewinding_ = true; }

  bool paused() const { return paused_; }
  bool focusHeld() const { return focusHeld_; }
  // Pause or focus loss holds the machine.
  bool holding() const { return paused_ || focusHeld_; }
  bool rewinding() const { return rewinding_; }
  // The last tick ran a frame: its state goes into the rewind history.
  bool lastRan() const { return lastRan_; }

 private:
  bool paused_ = false;     // by the Pause action
  bool focusHeld_ = false;  // the window lost the input focus
  bool rewinding_ = false;  // this tick went one frame back
  bool lastRan_ = false;    // the previous tick ran a frame
};

}  // namespace vantor::app
