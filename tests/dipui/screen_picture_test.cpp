// The drawn DIP screen read back for what it means to the person at it: the
// focus outline sits on the item that Enter would change (and nowhere else),
// each lever stands up for a switch that is on and down for one that is off,
// CHANGED marks only the banks that differ from what the game read at boot,
// the reminder blinks while a change waits for RESET, and every field row's
// and button's text sits inside its box without touching the frame. Regions
// come from the screen's click map (Hits), so what is drawn is checked
// against where a click lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "dipui/screen.h"
#include "dipui/style.h"
#include "game/dips.h"

namespace vantor::dipui {
namespace {

constexpr int kW = 384, kH = 216;

struct Banks {
  std::vector<std::uint8_t> v;
  Screen screen(const game::Spec* spec) {
    return Screen::New(
        spec, [this](int b) { return v[b]; }, [this](int b, std::uint8_t x) { v[b] = x; });
  }
};

struct Picture {
  std::vector<std::uint8_t> pix = std::vector<std::uint8_t>(kW * kH * 4);
  bool is(int x, int y, Colour c) const {
    const std::uint8_t* p = &pix[(static_cast<std::size_t>(y) * kW + x) * 4];
    return p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == c.a;
  }
};

Picture draw(const Screen& s) {
  Picture p;
  std::fill(p.pix.begin(), p.pix.end(), 0x5A);
  s.Draw(Image(p.pix.data(), kW, kH));
  return p;
}

struct Box {
  int x0 = kW, y0 = kH, x1 = -1, y1 = -1;  // inclusive bounds; empty while x1 < 0
  bool empty() const { return x1 < 0; }
  void add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
};

// The bounds of the pixels inside r (clipped to the picture) for which
// pred(x, y) holds, and of those of colour c.
template <class Pred>
Box findWhere(Rect r, Pred pred) {
  Box b;
  for (int y = std::max(0, r.Y); y < std::min(kH, r.Y + r.H); ++y) {
    for (int x = std::max(0, r.X); x < std::min(kW, r.X + r.W); ++x) {
      if (pred(x, y)) b.add(x, y);
    }
  }
  return b;
}
Box find(const Picture& p, Rect r, Colour c) {
  return findWhere(r, [&](int x, int y) { return p.is(x, y, c); });
}

bool inside(const Box& b, Rect r) {
  return !b.empty() && b.x0 >= r.X && b.y0 >= r.Y && b.x1 < r.X + r.W && b.y1 < r.Y + r.H;
}

// Below the title (the title itself is drawn in the focus colour).
constexpr Rect kBelowTitle{0, 30, kW, kH - 30};

void expectFocus(Screen& s, int focus) {
  s.Focus = focus;
  const Picture p = draw(s);
  const std::vector<Hit> hits = s.Hits();
  const Box lit = find(p, kBelowTitle, kFocus);
  if (focus < 0) {
    EXPECT_TRUE(lit.empty()) << "an outline with no focus";
    return;
  }
  const Hit& h = hits[static_cast<std::size_t>(focus)];
  ASSERT_TRUE(inside(lit, h.R)) << "focus " << focus << ": outline outside the focused item";
  // An outline, not a filled block: its middle is not lit.
  EXPECT_FALSE(p.is((lit.x0 + lit.x1) / 2, (lit.y0 + lit.y1) / 2, kFocus)) << "focus " << focus;
  if (h.kind == HitSwitch) {
    // The outline goes round the focused switch's lever.
    const Box lever = find(p, h.R, kLever);
    ASSERT_FALSE(lever.empty()) << "focus " << focus;
    EXPECT_TRUE(lit.x0 < lever.x0 && lit.x1 > lever.x1 && lit.y0 < lever.y0 && lit.y1 > lever.y1)
        << "focus " << focus;
  } else {
    // Rows and buttons: the box's own frame turns the focus colour.
    EXPECT_EQ(lit.x0, h.R.X) << "focus " << focus;
    EXPECT_EQ(lit.y0, h.R.Y) << "focus " << focus;
    EXPECT_EQ(lit.x1, h.R.X + h.R.W - 1) << "focus " << focus;
    EXPECT_EQ(lit.y1, h.R.Y + h.R.H - 1) << "focus " << focus;
  }
}

// Each switch's lever is in the upper half of its slot when the switch is
// on (its bit 0, active-low) and in the lower half when it is off.
void expectLevers(const Screen& s, const std::vector<std::uint8_t>& bytes) {
  const Picture p = draw(s);
  int seen = 0;
  for (const Hit& h : s.Hits()) {
    if (h.kind != HitSwitch) continue;
    ++seen;
    const Box slot = findWhere(h.R, [&](int x, int y) { return p.is(x, y, kSlot) || p.is(x, y, kLever); });
    const Box lever = find(p, h.R, kLever);
    ASSERT_FALSE(lever.empty()) << "bank " << h.bank << " bit " << h.bit;
    ASSERT_TRUE(lever.x0 > slot.x0 && lever.x1 < slot.x1) << "the lever sits in its slot";
    const int mid = (slot.y0 + slot.y1) / 2;
    const bool on = ((bytes[h.bank] >> h.bit) & 1) == 0;
    if (on) {
      EXPECT_LE(lever.y1, mid) << "bank " << h.bank << " bit " << h.bit << " is on: lever up";
    } else {
      EXPECT_GT(lever.y0, mid) << "bank " << h.bank << " bit " << h.bit << " is off: lever down";
    }
  }
  EXPECT_GT(seen, 0);
}

// The first switch of each bank: its label and CHANGED mark are the line
// just above the switch body.
Rect labelLine(const Screen& s, int bank) {
  for (const Hit& h : s.Hits()) {
    if (h.kind == HitSwitch && h.bank == bank) return {0, h.R.Y - 10, 136, 9};
  }
  return {};
}

void expectChangedMarks(const Screen& s, const std::vector<std::uint8_t>& now) {
  const Picture p = draw(s);
  for (int k = 0; k < static_cast<int>(now.size()); ++k) {
    const Rect line = labelLine(s, k);
    const Box warn = find(p, line, kWarning), label = find(p, line, kWhite);
    ASSERT_FALSE(label.empty()) << "bank " << k << " has its label";
    if (now[k] != s.Boot[k]) {
      ASSERT_FALSE(warn.empty()) << "bank " << k << " changed: CHANGED shows";
      EXPECT_GT(warn.x0, label.x1 + 4) << "CHANGED follows the label";
    } else {
      EXPECT_TRUE(warn.empty()) << "bank " << k << " unchanged: no CHANGED";
    }
  }
}

// Text of a row or button: every pixel that is neither the fill nor the
// frame lies inside the frame and leaves it whole; it is centred in height.
void expectTextInBoxes(const Screen& s) {
  const Picture p = draw(s);
  for (const Hit& h : s.Hits()) {
    if (h.kind == HitSwitch) continue;
    const Colour fill = h.kind == HitReset ? kResetBody : kPanel;
    const Colour edge = h.kind == HitReset ? kResetEdge : kPanelEdge;
    const Rect in{h.R.X + 1, h.R.Y + 1, h.R.W - 2, h.R.H - 2};
    const Box frame = findWhere(h.R, [&](int x, int y) {
      const bool border = x == h.R.X || y == h.R.Y || x == h.R.X + h.R.W - 1 || y == h.R.Y + h.R.H - 1;
      return border && !p.is(x, y, edge);
    });
    EXPECT_TRUE(frame.empty()) << "kind " << h.kind << " field " << h.fld << ": text over the frame";
    const Box text = findWhere(in, [&](int x, int y) { return !p.is(x, y, fill); });
    ASSERT_TRUE(inside(text, in)) << "kind " << h.kind << " field " << h.fld << ": no text";
    const int above = text.y0 - in.Y, below = in.Y + in.H - 1 - text.y1;
    EXPECT_LE(std::abs(above - below), 1) << "kind " << h.kind << " field " << h.fld;
    if (h.kind == HitField) {
      // The name from the left, the setting ending at the right, 3 pixels
      // in from the frame.
      EXPECT_EQ(text.x0, h.R.X + 4) << "field " << h.fld;
      EXPECT_EQ(text.x1, h.R.X + h.R.W - 5) << "field " << h.fld;
    } else {
      const int left = text.x0 - in.X, right = in.X + in.W - 1 - text.x1;
      EXPECT_LE(std::abs(left - right), 1) << "button " << h.kind;
    }
  }
}

void expectAll(Banks& b, Screen& s) {
  expectLevers(s, b.v);
  expectChangedMarks(s, b.v);
  expectTextInBoxes(s);
  const int n = static_cast<int>(s.Hits().size());
  for (int f = -1; f < n; ++f) expectFocus(s, f);
  s.Focus = n;  // past the last item: no outline
  EXPECT_TRUE(find(draw(s), kBelowTitle, kFocus).empty());
  s.Focus = -1;
}

TEST(ScreenPicture, TheMachinesSwitchesInEveryState) {
  Banks b{{0xFF, 0x4B}};
  Screen s = b.screen(&game::DIPSpec);
  s.Snapshot();
  expectAll(b, s);
  b.v = {0x2A, 0x4B};  // bank 0 changed
  expectAll(b, s);
  b.v = {0x00, 0x00};  // both changed: free play, the most lives, hardest, demo sounds on
  expectAll(b, s);
}

TEST(ScreenPicture, ReminderBlinksWhileAChangeWaitsForReset) {
  Banks b{{0xFF, 0x4B}};
  Screen s = b.screen(&game::DIPSpec);
  s.Snapshot();
  Rect above{};
  for (const Hit& h : s.Hits()) {
    if (h.kind == HitReset) above = {h.R.X, h.R.Y - 8, h.R.W + 40, 7};
  }
  for (int frames : {0, 19, 20, 39, 40}) {
    s.Frames = frames;
    EXPECT_TRUE(find(draw(s), above, kWarning).empty()) << "nothing to apply, frame " << frames;
  }
  b.v[1] = 0x48;
  for (int frames : {0, 19, 20, 39, 40}) {
    s.Frames = frames;
    EXPECT_EQ(!find(draw(s), above, kWarning).empty(), (frames / 20) % 2 == 0) << "frame " << frames;
  }
}

TEST(ScreenPicture, MoreBanksMissingSwitchesAndUnmatchedBits) {
  // Three banks (the tighter layout), a bank wired to only three switches,
  // twelve fields (smaller rows), bits that match no setting and notes that
  // run past the bottom.
  static constexpr std::array<game::Setting, 2> two{{{0x01, "ONE", true}, {0x00, "NONE"}}};
  static constexpr std::array<game::Setting, 1> high{{{0x40, "HIGH"}}};
  static constexpr std::array<game::Bank, 3> banks{{{"A", "P0", 0x00, {1, 2, 3, 4, 5, 6, 7, 8}},
                                                   {"B", "P1", 0x11, {8, 7, 6, 5, 4, 3, 2, 1}},
                                                   {"C", "P2", 0xFF, {1, 3, 5, 0, 0, 0, 0, 0}}}};
  static constexpr std::array<game::Field, 12> fields = [] {
    std::array<game::Field, 12> f{};
    for (int i = 0; i < 12; ++i) f[i] = {i % 3, 0x01, "FIELD", two, ""};
    f[4] = {1, 0xC0, "A LONGER FIELD NAME", high, "ODD"};
    f[5] = {2, 0x05, "SPLIT", high, ""};
    return f;
  }();
  static constexpr std::array<std::string_view, 2> notes{
      "A NOTE LONG ENOUGH TO WRAP ONTO A SECOND LINE OF THE FIELD COLUMN, AND THEN A THIRD ONE, "
      "AND A FOURTH, SO THAT THE KEYS NOTE AFTER IT FALLS BELOW THE LAST LINE THAT IS DRAWN.",
      "A SECOND NOTE."};
  static constexpr game::Spec spec{"THREE BANKS", banks, fields, notes};
  Banks b{{0x00, 0x11, 0xFF}};
  Screen s = b.screen(&spec);
  s.Snapshot();
  int switches = 0;
  for (const Hit& h : s.Hits()) switches += h.kind == HitSwitch;
  EXPECT_EQ(switches, 8 + 8 + 3) << "bank C has three switches";
  expectAll(b, s);
  b.v = {0x01, 0x80, 0x02};
  expectAll(b, s);
  // Nothing drawn below the picture's last text line.
  const Picture p = draw(s);
  EXPECT_TRUE(find(p, {136, 213, 248, 3}, kGrey).empty());
}

}  // namespace
}  // namespace vantor::dipui
