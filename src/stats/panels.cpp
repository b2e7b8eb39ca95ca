/*
 * Formats the tracker's counters and draws them at fixed positions over an existing image. Rows on
 * the left share a running y that each one advances, while the right column computes its positions
 * from the era index. Only glyph and icon pixels are written, so the background must be repainted
 * before each call or old digits show through.
 */
#include "stats/panels.h"

#include <cstdio>

namespace vantor::stats {

namespace {

struct Colour {
  std::uint8_t r, g, b, a;
};
constexpr Colour kHeading{73, 182, 182, 255};
constexpr Colour kValue{255, 255, 255, 255};
constexpr Colour kHighlight{255, 255, 73, 255};
constexpr Colour kLabel{110, 110, 140, 255};

void text(Image img, int x, int y, std::string_view s, Colour c, int scale = 1) {
  DrawText(img, x, y, s, c.r, c.g, c.b, c.a, scale);
}

// A label and its figure one character cell after it; the next row is 7
// pixels down.
void row(Image img, int& y, std::string_view label, const std::string& value) {
  text(img, 6, y, label, kLabel);
  // The offset counts bytes, so labels must be one byte per glyph. "BOSSES" has six, which puts
  // its figure at x = 33.
  text(img, 4 * (static_cast<int>(label.size()) + 1) + 5, y, value, kValue);
  y += 7;
}

}  // namespace

std::string num(int n) {
  // Digits of |n| in a 64-bit value, so that the smallest int has a magnitude.
  const long long v = n;
  const unsigned long long m = v < 0 ? 0ULL - static_cast<unsigned long long>(v)
                                     : static_cast<unsigned long long>(v);
  const std::string digits = std::to_string(m);
  std::string out = v < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in when the digits still to come are a multiple of three: 1234567 gets one at i
    // = 1 (six left) and i = 4 (three left). The i > 0 test keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

void DrawPanels(Image img, const Tracker& t) {
  // Outside a game player 1 is shown; the mask keeps the index within the two records.
  const int p = t.Playing ? (t.Cur & 1) : 0;
  const Counts& c = t.GameP[p];
  const Counts& l = t.LifeP[p];
  char buf[32];

  // With the extra heading the last left row starts at 168, clear of the HUD strip that
  // landscapeOverlay puts at 184.
  int y = 88;
  if (t.Playing && t.Players > 1) {
    std::snprintf(buf, sizeof buf, "PLAYER %d STATS", p + 1);
    text(img, 6, y, buf, kHighlight);
    y += 8;
  }
  text(img, 6, y, "KILLS", kHeading);
  text(img, 6, y + 7, num(c.Kills), kValue, 2);
  y += 20;
  row(img, y, "BOSSES", num(c.Bosses));
  row(img, y, "RESCUED", num(c.Rescued));
  std::snprintf(buf, sizeof buf, "%d%%", c.Accuracy());
  row(img, y, "ACCURACY", buf);
  text(img, 6, y + 2, "ALL TIME", kHighlight);
  y += 10;
  row(img, y, "GAMES", num(l.Games));
  row(img, y, "KILLS", num(l.Kills));
  row(img, y, "BOSSES", num(l.Bosses));
  row(img, y, "RESCUED", num(l.Rescued));

  text(img, 312, 110, "BEST CHAIN", kHeading);
  text(img, 312, 117, "x" + num(l.BestChain), kHighlight, 2);
  for (int i = 0; i < 5; ++i) {
    const int yy = 132 + 12 * i;
    if (t.Icons[i]) {
      const video::SpriteImg& icon = *t.Icons[i];
      // Centres the icon in a 14 x 12 box: a 10 x 8 one lands at x = 320, yy + 2. Larger icons get
      // a negative offset and spill over evenly.
      blitIcon(img, icon.view(), 318 + (14 - icon.w) / 2, yy + (12 - icon.h) / 2);
    } else {
      text(img, 323, yy + 3, "?", kLabel);
    }
    text(img, 338, yy, num(c.Stage[i]), kValue);
    text(img, 338, yy + 6, num(l.Stage[i]), kLabel);
  }
}

}  // namespace vantor::stats
