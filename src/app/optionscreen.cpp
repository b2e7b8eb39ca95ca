/*
 * Keeps the focus of the options page and turns keys, pad steps and clicks into edits of the
 * Options passed in. Items are numbered with the labelled rows first, then DEFAULTS, then CLOSE,
 * and focus, layout, hit testing and drawing all share that numbering. Each action returns an
 * Outcome, so the caller learns when the values may have changed or the page has closed.
 */
#include "app/optionscreen.h"

#include "dipui/style.h"

namespace vantor::app {

using namespace dipui;

namespace {

constexpr std::string_view kInstructions =
    "UP AND DOWN CHOOSE, LEFT AND RIGHT OR ENTER / A CHANGE. SAVED AT ONCE.";
// Two columns are all that fit: a third would start at 6 + 2 * 189 = 384, the page's full width,
// so there is room for 20 rows.
constexpr int kTop = 36, kRowH = 14, kColW = 183, kColGap = 6, kLeft = 6, kRowsPerColumn = 10;
constexpr int kValueX = 118;  // the value's column inside a row

}  // namespace

OptionsScreen::OptionsScreen() {
  for (std::size_t i = 0; i < kOptionFields.size(); ++i)
    if (!kOptionFields[i].label.empty()) rows_.push_back(static_cast<int>(i));
}

int OptionsScreen::rowOf(std::string_view name) const {
  for (int r = 0; r < rows(); ++r)
    if (field(r).name == name) return r;
  return -1;
}

void OptionsScreen::open() {
  Open = true;
  Focus = 0;
}

// Adding items() keeps the remainder from going negative: with 15 items, -1 from item 0 gives 14,
// CLOSE. This holds while dy is not below -items().
void OptionsScreen::move(int dy) { Focus = (Focus + dy + items()) % items(); }

// Changed is returned even when the value was already at its end and stayed there.
OptionsScreen::Outcome OptionsScreen::step(int dir, Options& o) {
  if (Focus < 0 || Focus >= rows()) return Nothing;
  StepOption(field(Focus), o, dir, false);
  return Changed;
}

OptionsScreen::Outcome OptionsScreen::activate(Options& o) {
  if (Focus == closeItem()) return back();
  if (Focus == defaultsItem()) {
    ResetOptions(o);
    return Changed;
  }
  if (Focus < 0 || Focus >= rows()) return Nothing;
  StepOption(field(Focus), o, 1, true);
  return Changed;
}

OptionsScreen::Outcome OptionsScreen::back() {
  Open = false;
  return Closed;
}

Rect OptionsScreen::rect(int item) const {
  if (item == defaultsItem()) return {kLeft, 196, 60, 14};
  if (item == closeItem()) return {kLeft + 64, 196, 60, 14};
  const int col = item / kRowsPerColumn, row = item % kRowsPerColumn;
  // Item 12 is column 1, row 2, so its corner is (195, 64). The height is two less than the row
  // pitch, leaving a gap where at() finds no item.
  return {kLeft + col * (kColW + kColGap), kTop + row * kRowH, kColW, kRowH - 2};
}

Rect OptionsScreen::lessRect(int row) const {
  const Rect r = rect(row);
  return {r.X + kValueX - 10, r.Y, 10, r.H};
}

int OptionsScreen::at(int x, int y) const {
  for (int i = 0; i < items(); ++i) {
    const Rect r = rect(i);
    if (r.X <= x && x < r.X + r.W && r.Y <= y && y < r.Y + r.H) return i;
  }
  return -1;
}

OptionsScreen::Outcome OptionsScreen::click(int x, int y, Options& o) {
  const int i = at(x, y);
  if (i < 0) return Nothing;
  // Focus must be set first, because activate() works on the focused item.
  Focus = i;
  if (i < rows()) {
    const Rect l = lessRect(i);
    if (l.X <= x && x < l.X + l.W) {
      // Unlike the left arrow, this wraps past the lowest value.
      StepOption(field(i), o, -1, true);
      return Changed;
    }
  }
  return activate(o);
}

void OptionsScreen::Draw(Image img, const Options& o) const {
  if (img.empty()) return;
  Fill(img, {0, 0, img.w, img.h}, kBackground);
  DrawText(img, 14, 8, "OPTIONS", kFocus, 2);
  DrawText(img, 14, 20, kInstructions, kGrey);
  for (int i = 0; i < rows(); ++i) {
    const Rect r = rect(i);
    Box(img, r, kPanel, i == Focus ? kFocus : kPanelEdge);
    const int ty = r.Y + (r.H - 5) / 2;
    DrawText(img, r.X + 3, ty, field(i).label, kFieldName);
    DrawText(img, r.X + kValueX - 8, ty, "-", kGrey);
    DrawText(img, r.X + kValueX, ty, OptionText(field(i), o), kWhite);
    DrawText(img, r.X + kColW - 8, ty, "+", kGrey);
  }
  for (int i : {defaultsItem(), closeItem()}) {
    const Rect r = rect(i);
    Box(img, r, kPanel, i == Focus ? kFocus : kPanelEdge);
    Centred(img, r, i == defaultsItem() ? "DEFAULTS" : "CLOSE", 1, kWhite.packed());
  }
  DrawText(img, kLeft + 132, 201, "F10 / ESC / B CLOSES.", kGrey);
}

padState OptionsScreen::afterClose(const padState& s) { return ReleasedWhileHeld(HeldPad, s); }

}  // namespace vantor::app
