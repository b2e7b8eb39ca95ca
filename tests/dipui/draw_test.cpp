// The 3 x 5 font, the drawing primitives and the drawn DIP screen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dipui/draw.h"
#include "dipui/font.h"
#include "dipui/screen.h"
#include "game/dips.h"
#include "video/png.h"

namespace vantor::dipui {
namespace {

// A small canvas with the lit pixels rendered as '#'.
struct Canvas {
  int w, h;
  std::vector<std::uint8_t> pix;
  Canvas(int width, int height) : w(width), h(height), pix(width * height * 4, 0) {}
  Image img() { return {pix.data(), w, h}; }
  bool lit(int x, int y) const { return pix[(y * w + x) * 4 + 3] != 0; }
  std::string rows() const {
    std::string s;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) s += lit(x, y) ? '#' : '.';
      s += '\n';
    }
    return s;
  }
};

TEST(Font, GlyphsAndTheQuestionMarkFallback) {
  struct Case {
    std::string text;
    std::string want;
  } cases[] = {
      {"A", "###\n#.#\n###\n#.#\n#.#\n"},
      {"1", ".#.\n##.\n.#.\n.#.\n###\n"},
      {"%", "#.#\n..#\n.#.\n#..\n#.#\n"},
      {"x", "...\n#.#\n.#.\n#.#\n...\n"},
      {"a", "###\n..#\n.##\n...\n.#.\n"},       // lower case: no glyph
      {"\xC3\xA9", "###\n..#\n.##\n...\n.#.\n"},  // one UTF-8 character
  };
  for (const Case& c : cases) {
    Canvas cv(3, 5);
    DrawText(cv.img(), 0, 0, c.text, 255, 255, 255, 255, 1);
    EXPECT_EQ(cv.rows(), c.want) << c.text;
  }
  EXPECT_TRUE(HasGlyph(' '));
  EXPECT_FALSE(HasGlyph('a'));
  EXPECT_EQ(Glyph('0'), Glyph('O'));
  EXPECT_EQ(Glyph('*'), Glyph('x'));
}

TEST(Font, AdvanceScaleAndClipping) {
  Canvas cv(12, 10);
  DrawText(cv.img(), -2, 0, "\xC3\xA9" "1", 255, 0, 0, 255, 1);  // fallback still advances 4
  EXPECT_TRUE(cv.lit(0, 0));   // column 2 of "?"
  EXPECT_TRUE(cv.lit(2, 1));   // "1" starts at x = 2
  EXPECT_FALSE(cv.lit(1, 4));
  Canvas big(7, 9);
  DrawText(big.img(), 2, 0, "7", 1, 2, 3, 255, 2);  // 6 x 10 at scale 2, clipped right and below
  EXPECT_EQ(big.rows(), "..#####\n..#####\n......#\n......#\n......#\n......#\n......#\n......#\n......#\n");
  EXPECT_EQ(TextWidth(""), 0);
  EXPECT_EQ(TextWidth("AB"), 7);
  EXPECT_EQ(TextWidth("AB", 2), 14);
  EXPECT_EQ(TextWidth("\xC3\xA9\xC3\xA9"), 7);
}

TEST(Draw, WrapBreaksAtTheLastFittingSpace) {
  // Widths: "AB CD" = 19, "AB" = 7.
  EXPECT_EQ(wrap("AB CD EF", 19), (std::vector<std::string>{"AB CD", "EF"}));
  EXPECT_EQ(wrap("AB CD EF", 100), (std::vector<std::string>{"AB CD EF"}));
  EXPECT_EQ(wrap("ABCDEFGHIJ", 10), (std::vector<std::string>{"ABCDEFGHIJ"}));
  EXPECT_EQ(wrap("ABCDEFGH IJ", 10), (std::vector<std::string>{"ABCDEFGH IJ"}));  // overlong first word
  EXPECT_EQ(wrap(" ABCDEFGH", 10), (std::vector<std::string>{" ABCDEFGH"}));      // space first
  EXPECT_EQ(wrap("AB ABCDEFGH CD", 10), (std::vector<std::string>{"AB", "ABCDEFGH CD"}));
}

TEST(Draw, RectanglesClipAndCentredMayStartLeftOfItsBox) {
  Canvas cv(6, 4);
  Outline(cv.img(), {-1, 1, 5, 5}, 9, 9, 9, 255);
  EXPECT_EQ(cv.rows(), "......\n####..\n...#..\n...#..\n");
  Canvas f(4, 3);
  Box(f.img(), {1, 1, 10, 10}, 1, 2, 3, 4, 0x08070605);
  EXPECT_EQ(f.pix[(1 * 4 + 1) * 4 + 0], 5);  // the edge's red byte
  EXPECT_EQ(f.pix[(1 * 4 + 1) * 4 + 3], 8);
  EXPECT_EQ(f.pix[(2 * 4 + 2) * 4 + 0], 1);  // inside: the fill (its far edges are clipped away)
  Canvas c(20, 7);
  // "ABCDE" is 19 wide in a 5-wide box at x 8: starts at 8 + (5 - 19) / 2 = 1.
  Centred(c.img(), {8, 1, 5, 5}, "ABCDE", 1, Colour{255, 255, 255, 255}.packed());
  EXPECT_TRUE(c.lit(1, 1));
  EXPECT_FALSE(c.lit(0, 1));
  EXPECT_TRUE(c.lit(19, 1));  // the E's top row ends at 1 + 18
  // Odd overhang: (4 - 15) / 2 truncates to -5, so "ABCD" starts at 3.
  Canvas o(20, 7);
  Centred(o.img(), {8, 1, 4, 5}, "ABCD", 1, Colour{255, 255, 255, 255}.packed());
  EXPECT_TRUE(o.lit(3, 1));
  EXPECT_FALSE(o.lit(2, 1));
}

// ---- The drawn screen ----

constexpr Colour kWarning{235, 60, 50, 255};

struct Panel {
  std::array<std::uint8_t, 2> banks{0xFF, 0x4B};
  Screen s = Screen::New(
      &game::DIPSpec, [this](int b) { return banks[b]; },
      [this](int b, std::uint8_t v) { banks[b] = v; });
  std::vector<std::uint8_t> pix = std::vector<std::uint8_t>(384 * 216 * 4);

  Image img() { return {pix.data(), 384, 216}; }
  bool is(int x, int y, Colour c) const {
    const std::uint8_t* p = &pix[(y * 384 + x) * 4];
    return p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == c.a;
  }
  int count(Colour c, int x0 = 0, int y0 = 0, int x1 = 384, int y1 = 216) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) for (int x = x0; x < x1; ++x) n += is(x, y, c);
    return n;
  }
};

TEST(ScreenDraw, ChangedMarksReminderAndWarnings) {
  Panel p;
  p.s.Frames = 0;
  p.s.Draw(p.img());
  EXPECT_TRUE(p.is(0, 0, {18, 60, 34, 255}));
  EXPECT_EQ(p.count(kWarning), 0);  // nothing changed, no warning setting
  EXPECT_GT(p.count({255, 220, 60, 255}, 14, 8, 200, 18), 0);  // the title
  ASSERT_EQ(video::WritePNG(std::string(VANTOR_BINARY_DIR) + "/dip_defaults.png", p.pix.data(), 384, 216), "");

  p.banks[1] = 0x48;  // LIVES 255 (CHEAT), bank 1 changed
  p.s.Focus = 18;     // the LIVES row
  p.s.Draw(p.img());
  // CHANGED after "SW2  (DSW1 48)  " on line R - 4 = 108.
  const int cx = 14 + TextWidth("SW2  (DSW1 48)  ");
  EXPECT_GT(p.count(kWarning, cx, 108, cx + TextWidth("CHANGED"), 113), 10);
  EXPECT_EQ(p.count(kWarning, 0, 30, 130, 35), 0);  // bank 0 unchanged
  // The reminder above RESET (y 156) and the warning setting in its row.
  EXPECT_GT(p.count(kWarning, 14, 156, 110, 161), 10);
  EXPECT_GT(p.count(kWarning, 300, 64, 372, 77), 10);
  EXPECT_TRUE(p.is(136, 64, {255, 220, 60, 255}));  // focused row outline
  ASSERT_EQ(video::WritePNG(std::string(VANTOR_BINARY_DIR) + "/dip_changed.png", p.pix.data(), 384, 216), "");

  p.s.Frames = 20;  // the reminder's dark half
  p.s.Draw(p.img());
  EXPECT_EQ(p.count(kWarning, 14, 156, 110, 161), 0);
  p.s.Frames = 40;
  p.s.Draw(p.img());
  EXPECT_GT(p.count(kWarning, 14, 156, 110, 161), 10);
}

TEST(ScreenDraw, ButtonLooks) {
  Panel p;
  const Rect r{3, 205, 73, 10};
  auto caption = [&](Colour c) { return p.count(c, 3, 205, 76, 215); };
  p.s.DrawButton(p.img(), r, false, false);
  EXPECT_TRUE(p.is(3, 205, {80, 110, 85, 255}));
  const int plain = caption({255, 255, 255, 255});
  p.s.DrawButton(p.img(), r, true, false);
  EXPECT_TRUE(p.is(3, 205, {255, 220, 60, 255}));
  p.banks[0] = 0x00;  // not at defaults: a star follows
  p.s.DrawButton(p.img(), r, false, false);
  EXPECT_GT(caption({255, 255, 255, 255}), plain);
  p.s.DrawButton(p.img(), r, true, true);
  EXPECT_TRUE(p.is(3, 205, {45, 52, 45, 255}));
  EXPECT_TRUE(p.is(4, 206, {22, 26, 22, 255}));
  EXPECT_GT(caption({70, 78, 70, 255}), 0);
  EXPECT_EQ(caption({255, 255, 255, 255}), 0);
}

}  // namespace
}  // namespace vantor::dipui
