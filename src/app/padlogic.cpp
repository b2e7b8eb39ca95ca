/*
 * Merges the pressed buttons and stick positions of the standard pads into one padState, then
 * derives tick-based signals from the merged result. The counters and prev flags carry over
 * between calls, so poll must run once per tick: a second call would use up an edge and count a
 * hold twice.
 */
#include "app/padlogic.h"

namespace vantor::app {

padState padTracker::poll(const platform::Host& h) {
  padState s;
  bool sel = false, start = false, view = false, r3 = false, l3 = false;
  connected = false;
  for (int p = 0; p < h.GamepadCount(); ++p) {
    if (!h.IsStandardGamepad(p)) continue;
    connected = true;
    auto btn = [&](int b) { return h.IsGamepadButtonPressed(p, b); };
    const double ax = h.GamepadAxis(p, 0), ay = h.GamepadAxis(p, 1);
    s.left = s.left || btn(padbtn::Left) || ax < -0.5;
    s.right = s.right || btn(padbtn::Right) || ax > 0.5;
    s.up = s.up || btn(padbtn::Up) || ay < -0.5;
    s.down = s.down || btn(padbtn::Down) || ay > 0.5;
    s.a = s.a || btn(padbtn::A);
    s.b = s.b || btn(padbtn::B);
    sel = sel || btn(padbtn::Select);
    start = start || btn(padbtn::Start);
    view = view || btn(padbtn::R1);
    r3 = r3 || btn(padbtn::R3);
    l3 = l3 || btn(padbtn::L3);
    if (btn(padbtn::X) || btn(padbtn::Y)) s.start2 = true;
  }
  s.fire = s.a || s.b;
  // Select+Start held for a second ends the program.
  if (sel && start) {
    ++bothHeld;
    selUsed = true;
    // True from the 60th consecutive tick with both held; letting go of either restarts the count.
    s.quit = bothHeld >= 60;
  } else {
    bothHeld = 0;
    s.quit = false;
  }
  s.start1 = start && !sel && !selUsed;
  if (sel) ++selHeld;
  // A Select tap shorter than 40 ticks inserts a coin when released.
  s.coin = false;
  if (prevSel && !sel) {
    // 39 counted ticks give a coin, 40 none, and a hold that included Start none either.
    s.coin = !selUsed && selHeld < 40;
    selHeld = 0;
    selUsed = false;
  }
  prevSel = sel;
  if (sel && start) s.start2 = false;
  s.view = view && !prevView;
  prevView = view;
  s.plus = r3 && !prevR3;
  prevR3 = r3;
  s.dips = l3 && !prevL3;
  prevL3 = l3;
  last = s;
  return s;
}

}  // namespace vantor::app
