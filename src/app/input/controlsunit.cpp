// The CONTROLS screen driven by the keyboard, mouse, touch and gamepad.
#include "app/input/controlsunit.h"

namespace vantor::app {

using platform::Key;

void ControlsUnit::openScreen(const padState& s) {
  if (screen_.Open) return;
  screen_.open();
  held_ = s.buttons;  // buttons already held must not act on the screen
}

ControlsUnit::Outcome ControlsUnit::update(const platform::Host& h, const padState& s, bool back) {
  // A pad button counts only on the tick it goes down, judged against held_ from the previous
  // update or from openScreen.
  auto edge = [&](int b) { return s.buttons[b] && !held_[b]; };
  auto justPressed = [&](Key k) { return h.KeyPressDuration(k) == 1; };
  Outcome o = Outcome::Nothing;
  // Runs before the test below, so a wait that expires now lets this tick's input act as ordinary
  // navigation.
  screen_.tick();
  if (screen_.Waiting) {
    // The first key or button that went down this tick.
    bool got = false;
    // When several go down together, the lowest key index wins, and any key wins over a pad
    // button. Escape needs no case here, as the screen's key handles it.
    for (int k = 0; k < platform::kKeyCount && !got; ++k) {
      if (h.KeyPressDuration(static_cast<Key>(k)) != 1) continue;
      o = screen_.key(static_cast<Key>(k), mapping_);
      got = true;
    }
    for (int b = 0; b < platform::kPadButtons && !got; ++b) {
      if (!edge(b)) continue;
      o = screen_.button(b, mapping_);
      got = true;
    }
  } else if (justPressed(Key::Escape) || back || edge(padbtn::B)) {
    o = screen_.back();
  } else {
    const bool up = justPressed(Key::ArrowUp) || edge(padbtn::Up);
    const bool down = justPressed(Key::ArrowDown) || edge(padbtn::Down);
    const bool left = justPressed(Key::ArrowLeft) || edge(padbtn::Left);
    const bool right = justPressed(Key::ArrowRight) || edge(padbtn::Right);
    // One step at most per tick, and before the activation below, so an arrow and Enter together
    // act on the newly focused item.
    if (up) screen_.move(0, -1);
    else if (down) screen_.move(0, 1);
    else if (left) screen_.move(-1, 0);
    else if (right) screen_.move(1, 0);
    if (justPressed(Key::Enter) || justPressed(Key::Space) || edge(padbtn::A)) o = screen_.activate(mapping_);
    const platform::Cursor c = h.CursorPosition();
    const int x = platform::Pixel(c.x), y = platform::Pixel(c.y);
    // An activation that starts a wait also returns Nothing, but click then refuses because the
    // screen is waiting.
    if (o == Outcome::Nothing && h.MouseLeftPressDuration() == 1) o = screen_.click(x, y, mapping_);
    for (const platform::Touch& t : h.JustPressedTouches())
      if (o == Outcome::Nothing) o = screen_.click(platform::Pixel(t.x), platform::Pixel(t.y), mapping_);
  }
  held_ = s.buttons;
  // If B closed the screen it is still down now; this flag makes afterClose hide A and B until
  // both are up.
  if (o == Outcome::Closed) heldPad_ = s.a || s.b;
  return o;
}

padState ControlsUnit::afterClose(const padState& s) { return ReleasedWhileHeld(heldPad_, s); }

}  // namespace vantor::app
