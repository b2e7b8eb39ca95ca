/*
 * Merges the standard pads into one state, then derives actions, presses and the coin, start and
 * quit rules from it. Presses and taps are found by comparing with what the previous poll left, so
 * skipped or repeated polls change the timing.
 */
#include "app/input/padlogic.h"

namespace vantor::app {

padState padTracker::poll(const platform::Host& h, const Controls& c) {
  padState s;
  connected = false;
  for (int p = 0; p < h.GamepadCount(); ++p) {
    if (!h.IsStandardGamepad(p)) continue;
    connected = true;
    for (int b = 0; b < platform::kPadButtons; ++b)
      s.buttons[b] = s.buttons[b] || h.IsGamepadButtonPressed(p, b);
    const double x = h.GamepadAxis(p, 0), y = h.GamepadAxis(p, 1);
    if (x < -0.5) s.left = true;
    if (x > 0.5) s.right = true;
    if (y < -0.5) s.up = true;
    if (y > 0.5) s.down = true;
  }
  // Works on the merged buttons, so a second button or pad for an action already held gives no new
  // press.
  for (int i = 0; i < kActionCount; ++i) {
    const Binding& bd = c.in[i];
    bool on = false;
    for (int k = 0; k < bd.nbuttons; ++k) on = on || s.buttons[bd.buttons[k]];
    s.act.held[i] = on;
    s.act.pressed[i] = on && !prevHeld[i];
    prevHeld[i] = on;
  }
  auto held = [&](Action a) { return s.act.held[static_cast<int>(a)]; };
  s.left = s.left || held(Action::Left);
  s.right = s.right || held(Action::Right);
  s.up = s.up || held(Action::Up);
  s.down = s.down || held(Action::Down);
  s.fire = held(Action::Fire);
  s.a = s.buttons[padbtn::A];
  s.b = s.buttons[padbtn::B];
  const bool sel = held(Action::Coin), start = held(Action::Start1);
  s.start2 = held(Action::Start2);
  // The coin and start buttons held for a second end the program.
  if (sel && start) {
    ++bothHeld;
    // Remembered until the coin button is released, so that release inserts no coin.
    selUsed = true;
    s.quit = bothHeld >= 60;
  } else {
    bothHeld = 0;
    s.quit = false;
  }
  s.start1 = start && !sel && !selUsed;
  if (sel) ++selHeld;
  // A tap of the coin button shorter than 40 ticks inserts a coin when
  // released.
  s.coin = false;
  if (prevSel && !sel) {
    // Uses the count before resetting it: 39 ticks held gives a coin, 40 gives none.
    s.coin = !selUsed && selHeld < 40;
    selHeld = 0;
    selUsed = false;
  }
  prevSel = sel;
  if (sel && start) s.start2 = false;
  s.dips = s.act(Action::Dips);
  last = s;
  return s;
}

padState ReleasedWhileHeld(bool& held, const padState& s) {
  if (!held) return s;
  // Cleared once both are up. Pressing B while A is still held therefore stays hidden too; the
  // buttons array and the actions are passed on unmasked.
  held = s.a || s.b;
  padState quiet = s;
  quiet.a = quiet.b = false;
  return quiet;
}

}  // namespace vantor::app
