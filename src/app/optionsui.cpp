// OPTIONS screen wiring: opening it (F10, or its button on the DIP
// screen), the keyboard, mouse, touch and gamepad input that drives it,
// and every option applied and saved after each change.
#include "app/app.h"

namespace vantor::app {

using platform::Key;

void App::openOptions() {
  if (opts.Open) return;
  opts.open();
  opts.Held = input.pad().buttons;  // buttons already held must not act on the screen
}

void App::applyOptions() {
  applyDisplayOptions();
  runAhead.setFrames(options.runAhead);
  applyAssists();
}

void App::updateOptions(const padState& s) {
  using Outcome = OptionsScreen::Outcome;
  auto edge = [&](int b) { return s.buttons[b] && !opts.Held[b]; };
  Outcome o = Outcome::Nothing;
  if (justPressed(Key::Escape) || input(Action::Options) || edge(padbtn::B)) {
    o = opts.back();
  } else {
    if (justPressed(Key::ArrowUp) || edge(padbtn::Up)) opts.move(-1);
    else if (justPressed(Key::ArrowDown) || edge(padbtn::Down)) opts.move(1);
    else if (justPressed(Key::ArrowLeft) || edge(padbtn::Left)) o = opts.step(-1, options);
    else if (justPressed(Key::ArrowRight) || edge(padbtn::Right)) o = opts.step(1, options);
    if (o == Outcome::Nothing && (justPressed(Key::Enter) || justPressed(Key::Space) || edge(padbtn::A)))
      o = opts.activate(options);
    const platform::Cursor c = host_.CursorPosition();
    if (o == Outcome::Nothing && host_.MouseLeftPressDuration() == 1)
      o = opts.click(platform::Pixel(c.x), platform::Pixel(c.y), options);
    for (const platform::Touch& t : host_.JustPressedTouches())
      if (o == Outcome::Nothing) o = opts.click(platform::Pixel(t.x), platform::Pixel(t.y), options);
  }
  opts.Held = s.buttons;
  if (o == Outcome::Changed) {
    applyOptions();
    saveOptions();
  }
  if (o == Outcome::Closed) opts.HeldPad = s.a || s.b;
}

}  // namespace vantor::app
