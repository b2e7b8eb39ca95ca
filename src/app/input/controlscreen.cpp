/*
 * Runs a small state machine over a focused item and a countdown, and draws it. Activating a row
 * starts the countdown; the next key or button then edits that row's binding and ends the wait, as
 * do cancelling and running out of ticks. Mouse and drawing share rect, so what is shown is what
 * can be clicked. The mapping belongs to the caller, who learns from the returned Outcome whether
 * it changed.
 */
#include "app/input/controlscreen.h"

#include <algorithm>
#include <string_view>

#include "dipui/style.h"

namespace vantor::app {

using namespace dipui;
using platform::Key;

namespace {

constexpr std::string_view kInstructions =
    "CHOOSE AN INPUT, PRESS ENTER OR A, THEN ITS NEW KEY OR BUTTON. SAVED AT ONCE.";
constexpr int kTop = 36, kRowH = 10, kColW = 183, kColGap = 6, kLeft = 6;
constexpr int kKeysX = 70, kPadX = 142;  // columns inside a row

// A line of text built in place, cut to what fits.
struct Line {
  std::array<char, 96> buf{};
  std::size_t n = 0;
  void add(std::string_view s) {
    for (char ch : s) {
      // Stops at 95 characters, so the last byte of the zeroed buffer stays 0; the rest of the
      // text is dropped.
      if (n + 1 >= buf.size()) return;
      buf[n++] = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    }
  }
  // At most `width` pixels: cut with ".." when longer.
  std::string_view fit(int width) const {
    // Reckons 4 pixels a character, with no gap needed after the last. A width of 63 holds (63 +
    // 1) / 4 = 16 characters; a longer line keeps 14 and leaves room for the two dots.
    const std::size_t most = static_cast<std::size_t>(std::max(0, (width + 1) / 4));
    if (n <= most) return {buf.data(), n};
    return {buf.data(), most >= 2 ? most - 2 : 0};
  }
  bool cut(int width) const { return n > static_cast<std::size_t>(std::max(0, (width + 1) / 4)); }
};

void keysLine(const Binding& b, Line& l) {
  if (b.nkeys == 0) l.add("-");
  for (int i = 0; i < b.nkeys; ++i) {
    if (i) l.add(" ");
    l.add(platform::KeyLabel(b.keys[i]));
  }
}

void buttonsLine(const Binding& b, Line& l) {
  if (b.nbuttons == 0) l.add("-");
  for (int i = 0; i < b.nbuttons; ++i) {
    if (i) l.add(" ");
    l.add(ButtonName(b.buttons[i]));
  }
}

void drawFitted(Image img, int x, int y, const Line& l, int width, Colour c) {
  DrawText(img, x, y, l.fit(width), c);
  // fit only shortens the text; the dots are drawn here, apart, so that they can be grey.
  if (l.cut(width)) DrawText(img, x + TextWidth(l.fit(width)) + 1, y, "..", kGrey);
}

}  // namespace

void ControlsScreen::open() {
  Open = true;
  Waiting = 0;
}

void ControlsScreen::move(int dx, int dy) {
  if (Waiting) return;
  // Adding kItems keeps the sum from going negative: up from item 0 gives kItems - 1, the CLOSE
  // button.
  if (dy) Focus = (Focus + dy + kItems) % kItems;
  if (dx) {
    if (Focus < kActionCount) {
      const int to = Focus + dx * kRowsPerColumn;
      // A jump that finds no row on that side leaves the focus where it is, so dx never leads from
      // the rows to the buttons.
      Focus = to >= 0 && to < kActionCount ? to : Focus;
    } else {
      Focus = Focus == kDefaults ? kClose : kDefaults;
    }
  }
}

ControlsScreen::Outcome ControlsScreen::activate(Controls& c) {
  if (Waiting) return Nothing;
  if (Focus == kDefaults) {
    c = Controls::Defaults();
    return Changed;
  }
  if (Focus == kClose) {
    Open = false;
    return Closed;
  }
  // The row to edit is not stored: key and button use Focus, which move and click leave alone
  // during the wait.
  Waiting = kWaitTicks;
  return Nothing;
}

ControlsScreen::Outcome ControlsScreen::back() {
  if (Waiting) {
    Waiting = 0;
    return Nothing;
  }
  Open = false;
  return Closed;
}

ControlsScreen::Outcome ControlsScreen::key(Key k, Controls& c) {
  if (!Waiting || Focus < 0 || Focus >= kActionCount) return Nothing;
  // Cleared before the key is looked at, so every key ends the wait, Escape included. Escape and
  // Backspace are taken as commands and can't be bound here.
  Waiting = 0;
  Binding& b = c.in[Focus];
  if (k == Key::Escape) return Nothing;
  if (k == Key::Backspace) {
    b.nkeys = 0;
    b.nbuttons = 0;
    return Changed;
  }
  // Only the keys are replaced; the row's pad buttons stay.
  b.nkeys = 0;
  b.addKey(k);
  return Changed;
}

ControlsScreen::Outcome ControlsScreen::button(int n, Controls& c) {
  if (!Waiting || Focus < 0 || Focus >= kActionCount) return Nothing;
  Waiting = 0;
  Binding& b = c.in[Focus];
  b.nbuttons = 0;
  b.addButton(n);
  return Changed;
}

void ControlsScreen::tick() {
  ++Frames;
  if (Waiting > 0) --Waiting;
}

Rect ControlsScreen::rect(int item) const {
  if (item == kDefaults) return {kLeft, 196, 60, 14};
  if (item == kClose) return {kLeft + 64, 196, 60, 14};
  // Items fill the first column downwards, then the second: item kRowsPerColumn lands at x = 6 +
  // 183 + 6 = 195, y = 36. The height is one less than the row step, which leaves a pixel between
  // boxes.
  const int col = item / kRowsPerColumn, row = item % kRowsPerColumn;
  return {kLeft + col * (kColW + kColGap), kTop + row * kRowH, kColW, kRowH - 1};
}

int ControlsScreen::at(int x, int y) const {
  for (int i = 0; i < kItems; ++i) {
    const Rect r = rect(i);
    // The right and bottom edges are outside, and a point in the gap between boxes gives -1.
    if (r.X <= x && x < r.X + r.W && r.Y <= y && y < r.Y + r.H) return i;
  }
  return -1;
}

ControlsScreen::Outcome ControlsScreen::click(int x, int y, Controls& c) {
  const int i = at(x, y);
  // Clicks are ignored during a wait, so a stray one can't move the focus to another row.
  if (i < 0 || Waiting) return Nothing;
  Focus = i;
  return activate(c);
}

void ControlsScreen::Draw(Image img, const Controls& c) const {
  if (img.empty()) return;
  Fill(img, {0, 0, img.w, img.h}, kBackground);
  DrawText(img, 14, 8, "CONTROLS", kFocus, 2);
  DrawText(img, 14, 20, kInstructions, kGrey);
  for (int col = 0; col < 2; ++col) {
    const int x = kLeft + col * (kColW + kColGap);
    DrawText(img, x + 3, 28, "INPUT", kGrey);
    DrawText(img, x + kKeysX, 28, "KEYS", kGrey);
    DrawText(img, x + kPadX, 28, "PAD", kGrey);
  }
  // Only the first row found sharing a key is named in the bottom line, though each such row has
  // its keys in the warning colour.
  int shared = -1, sharedWith = -1;
  for (int i = 0; i < kActionCount; ++i) {
    const Rect r = rect(i);
    const bool focused = i == Focus;
    Box(img, r, kPanel, focused ? kFocus : kPanelEdge);
    const int ty = r.Y + (r.H - 5) / 2;
    const int other = SharedGameKey(c, static_cast<Action>(i));
    if (other >= 0 && shared < 0) {
      shared = i;
      sharedWith = other;
    }
    DrawText(img, r.X + 3, ty, kActions[i].label, i < kGameInputs ? kFieldName : kWhite);
    if (focused && Waiting) {
      // Shown for 15 ticks and hidden for 15, since tick counts Frames up.
      if ((Frames / 15) % 2 == 0) DrawText(img, r.X + kKeysX, ty, "PRESS A KEY OR BUTTON", kFocus);
      continue;
    }
    Line keys, pads;
    keysLine(c.in[i], keys);
    buttonsLine(c.in[i], pads);
    drawFitted(img, r.X + kKeysX, ty, keys, kPadX - kKeysX - 9, other >= 0 ? kWarning : kWhite);
    drawFitted(img, r.X + kPadX, ty, pads, kColW - kPadX - 3, kLever);
  }
  for (int i : {kDefaults, kClose}) {
    const Rect r = rect(i);
    Box(img, r, kPanel, i == Focus ? kFocus : kPanelEdge);
    Centred(img, r, i == kDefaults ? "DEFAULTS" : "CLOSE", 1, kWhite.packed());
  }
  // The line beside the buttons: the wait, a shared key, or the keys.
  const int lx = kLeft + 132, ly = 201;
  if (Waiting) {
    Line l;
    l.add("ESC CANCELS, BACKSPACE CLEARS THE ROW (");
    // Rounds up to whole seconds at 60 ticks each: 300 shows 5, and 1 still shows 1. The cap at 9
    // keeps it to one digit.
    const int s = (Waiting + 59) / 60;
    const char digit[2] = {static_cast<char>('0' + std::min(s, 9)), 0};
    l.add(digit);
    l.add(")");
    DrawText(img, lx, ly, l.fit(240), kGrey);
  } else if (shared >= 0) {
    Line l;
    l.add("! ");
    l.add(kActions[shared].label);
    l.add(" AND ");
    l.add(kActions[sharedWith].label);
    l.add(" SHARE A KEY");
    DrawText(img, lx, ly, l.fit(240), kWarning);
  } else {
    DrawText(img, lx, ly, "ARROWS / D-PAD MOVE. ESC / B / F1 CLOSES.", kGrey);
  }
}

}  // namespace vantor::app
