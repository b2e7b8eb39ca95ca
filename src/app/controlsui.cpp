// CONTROLS screen wiring: opening it, and the keyboard, mouse and gamepad
// input that drives it; every change is saved at once.
#include "app/app.h"

namespace vantor::app {

using platform::Key;

void App::openControls() {
  if (ctl.Open) return;
  ctl.open();
  ctlButtons = input.pad().buttons;  // buttons already held must not act on the screen
}

void App::saveControls() {
  WriteControls(controls, options.controls, options.pad);
  newcomer.name(controls);
  saveOptions();
}

void App::updateControls(const padState& s) {
  using Outcome = ControlsScreen::Outcome;
  auto edge = [&](int b) { return s.buttons[b] && !ctlButtons[b]; };
  Outcome o = Outcome::Nothing;
  ctl.tick();
  if (ctl.Waiting) {
    // The first key or button that went down this tick.
    bool got = false;
    for (int k = 0; k < platform::kKeyCount && !got; ++k) {
      if (host_.KeyPressDuration(static_cast<Key>(k)) != 1) continue;
      o = ctl.key(static_cast<Key>(k), controls);
      got = true;
    }
    for (int b = 0; b < platform::kPadButtons && !got; ++b) {
      if (!edge(b)) continue;
      o = ctl.button(b, controls);
      got = true;
    }
  } else if (justPressed(Key::Escape) || input(Action::Controls) || edge(padbtn::B)) {
    o = ctl.back();
  } else {
    const bool up = justPressed(Key::ArrowUp) || edge(padbtn::Up);
    const bool down = justPressed(Key::ArrowDown) || edge(padbtn::Down);
    const bool left = justPressed(Key::ArrowLeft) || edge(padbtn::Left);
    const bool right = justPressed(Key::ArrowRight) || edge(padbtn::Right);
    if (up) ctl.move(0, -1);
    else if (down) ctl.move(0, 1);
    else if (left) ctl.move(-1, 0);
    else if (right) ctl.move(1, 0);
    if (justPressed(Key::Enter) || justPressed(Key::Space) || edge(padbtn::A)) o = ctl.activate(controls);
    const platform::Cursor c = host_.CursorPosition();
    const int x = platform::Pixel(c.x), y = platform::Pixel(c.y);
    if (o == Outcome::Nothing && host_.MouseLeftPressDuration() == 1) o = ctl.click(x, y, controls);
    for (const platform::Touch& t : host_.JustPressedTouches())
      if (o == Outcome::Nothing) o = ctl.click(platform::Pixel(t.x), platform::Pixel(t.y), controls);
  }
  ctlButtons = s.buttons;
  if (o == Outcome::Changed) saveControls();
  if (o == Outcome::Closed) ctlHeldPad = s.a || s.b;
}

}  // namespace vantor::app
