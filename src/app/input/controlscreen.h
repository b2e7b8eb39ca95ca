// The CONTROLS screen: a 384 x 216 page in the DIP screen's style with a
// row per input (its keys and pad buttons) in two columns, and DEFAULTS
// and CLOSE buttons. Choosing a row waits for the new key or button;
// Escape cancels, Backspace clears the row. It edits a Controls it is
// handed; the application saves after every change.
#pragma once

#include <array>

#include "app/controls.h"
#include "dipui/draw.h"
#include "platform/keys.h"

namespace vantor::app {

class ControlsScreen {
 public:
  // Items: the rows 0..kActionCount-1, then the two buttons.
  static constexpr int kDefaults = kActionCount;
  static constexpr int kClose = kActionCount + 1;
  static constexpr int kItems = kActionCount + 2;
  static constexpr int kRowsPerColumn = (kActionCount + 1) / 2;
  // Ticks a row waits for its key or button before giving up.
  static constexpr int kWaitTicks = 300;

  // What a call did to the mapping or the screen.
  enum Outcome { Nothing, Changed, Closed };

  bool Open = false;
  int Focus = 0;    // the item the keys act on
  int Waiting = 0;  // ticks left while the focused row waits; 0: not waiting
  int Frames = 0;   // for blinking

  void open();
  // Arrow keys / d-pad: dy walks the items, dx jumps between columns.
  void move(int dx, int dy);
  // Enter or A on the focused item.
  Outcome activate(Controls& c);
  // Escape or B: cancels the wait, else closes.
  Outcome back();
  // While waiting: a key or a button becomes the row's only one (a key
  // replaces its keys, a button its buttons). Escape cancels and
  // Backspace clears both lists.
  Outcome key(platform::Key k, Controls& c);
  Outcome button(int b, Controls& c);
  // Once a tick: the wait runs out.
  void tick();
  // The item at a logical point, or -1; a click activates it.
  int at(int x, int y) const;
  Outcome click(int x, int y, Controls& c);

  dipui::Rect rect(int item) const;
  void Draw(dipui::Image img, const Controls& c) const;
};

}  // namespace vantor::app
