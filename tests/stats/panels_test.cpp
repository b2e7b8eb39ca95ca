// The statistics panels: number format, icons and the two columns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dipui/draw.h"
#include "stats/panels.h"

namespace vantor::stats {
namespace {

// The last case is the lowest int, written as a subtraction because 2147483648 itself does not fit
// an int. Its magnitude has no positive int either, so plain negation inside num would overflow.
TEST(Num, GroupsOfThree) {
  struct Case {
    int n;
    const char* want;
  } cases[] = {{0, "0"},         {100, "100"},         {999, "999"},
               {1000, "1,000"},  {12345, "12,345"},    {1234567, "1,234,567"},
               {-1234, "-1,234"}, {-2147483647 - 1, "-2,147,483,648"}};
  for (const Case& c : cases) EXPECT_EQ(num(c.n), c.want) << c.n;
}

// A 384 x 216 RGBA canvas that starts with every byte 0, alpha included, so a pixel nobody drew
// reads {0, 0, 0, 0}. img() points into pix, so the Frame must outlive the Image.
struct Frame {
  std::vector<std::uint8_t> pix = std::vector<std::uint8_t>(384 * 216 * 4, 0);
  Image img() { return {pix.data(), 384, 216}; }
  std::array<int, 4> at(int x, int y) const {
    const std::uint8_t* p = &pix[(y * 384 + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // The w x h rectangle at (x, y) holds exactly what `text` in colour c at
  // scale s draws there on black.
  void expectText(int x, int y, const std::string& text, std::array<int, 4> c, int s = 1) const {
    Frame ref;
    DrawText(ref.img(), x, y, text, c[0], c[1], c[2], c[3], s);
    // Each character advances 4 * s columns, 3 of glyph and 1 of gap, and the last gap is dropped:
    // "KILLS" is 19 wide, "1,234" at scale 2 is 38.
    const int w = s * (4 * static_cast<int>(text.size()) - 1);
    for (int yy = y; yy < y + 5 * s; ++yy) {
      // The extra s columns take in the blank gap behind the last glyph. Only the right edge is
      // clamped, so callers keep x, y and the text's height inside the image.
      for (int xx = x; xx < std::min(x + w + s, 384); ++xx) {
        ASSERT_EQ(at(xx, yy), ref.at(xx, yy)) << "\"" << text << "\" at " << xx << "," << yy;
      }
    }
  }
};

constexpr std::array<int, 4> kHeading{73, 182, 182, 255}, kValue{255, 255, 255, 255},
    kHighlight{255, 255, 73, 255}, kLabel{110, 110, 140, 255};

// The braced records follow the field order of Counts: games, shots, hits, kills, kills per era,
// bosses, rescued, deaths, cleared, best chain. Game and lifetime figures differ, so a panel
// reading the wrong record shows up.
std::unique_ptr<Tracker> sample() {
  auto t = std::make_unique<Tracker>();
  t->GameP[0].Kills = 1234;
  t->GameP[0].Bosses = 2;
  t->GameP[0].Stage = {5, 0, 0, 0, 1};
  t->GameP[1] = {1, 9, 3, 42, {10, 20, 12, 0, 0}, 1, 4, 0, 2, 6};
  t->LifeP[0].Games = 1500;
  t->LifeP[0].BestChain = 0;
  t->LifeP[1] = {7, 900, 300, 250, {100, 90, 40, 15, 5}, 3, 8, 20, 10, 17};
  return t;
}

TEST(Panels, OnePlayerShowsPositionOneWithoutHeading) {
  auto t = sample();
  Frame f;
  DrawPanels(f.img(), *t);
  f.expectText(6, 88, "KILLS", kHeading);
  f.expectText(6, 95, "1,234", kValue, 2);
  f.expectText(6, 108, "BOSSES", kLabel);
  // A value starts four blank columns after its label: "BOSSES" covers x 6 to 28, so its figure is
  // at 33.
  f.expectText(4 * 7 + 5, 108, "2", kValue);
  f.expectText(6, 122, "ACCURACY", kLabel);
  f.expectText(4 * 9 + 5, 122, "0%", kValue);  // no shots
  f.expectText(6, 131, "ALL TIME", kHighlight);
  f.expectText(6, 139, "GAMES", kLabel);
  f.expectText(4 * 6 + 5, 139, "1,500", kValue);
  f.expectText(6, 160, "RESCUED", kLabel);
  f.expectText(312, 110, "BEST CHAIN", kHeading);
  f.expectText(312, 117, "x0", kHighlight, 2);
  // No icons stored: "?" in every cell, the figures beside it still drawn.
  for (int i = 0; i < 5; ++i) f.expectText(323, 132 + 12 * i + 3, "?", kLabel);
  // Each era row is 12 lines high, with this game's kills on top and the lifetime kills 6 lines
  // below. Era 4 is therefore at 132 + 48 = 180.
  f.expectText(338, 132, "5", kValue);
  f.expectText(338, 138, "0", kLabel);
  f.expectText(338, 180, "1", kValue);
}

// The heading pushes the left column down by 8 lines, so KILLS moves from 88 to 96, while the
// right column stays put.
TEST(Panels, SecondPlayerUpShowsTheirFiguresUnderAHeading) {
  auto t = sample();
  t->Playing = true;
  t->Players = 2;
  t->Cur = 1;
  video::SpriteImg icon;  // 5 x 3, one transparent pixel
  icon.w = 5;
  icon.h = 3;
  for (int i = 0; i < 15; ++i) {
    icon.pix[4 * i] = 200;
    icon.pix[4 * i + 3] = 255;
  }
  // Only the alpha of the first pixel is cleared; its red stays 200, so drawing it by mistake
  // would be visible.
  icon.pix[3] = 0;
  t->Icons[2] = icon;
  Frame f;
  DrawPanels(f.img(), *t);
  f.expectText(6, 88, "PLAYER 2 STATS", kHighlight);
  f.expectText(6, 96, "KILLS", kHeading);
  f.expectText(6, 103, "42", kValue, 2);
  f.expectText(4 * 9 + 5, 130, "33%", kValue);
  f.expectText(4 * 6 + 5, 147, "7", kValue);  // lifetime games of position 2
  f.expectText(312, 117, "x17", kHighlight, 2);
  f.expectText(338, 156, "12", kValue);
  f.expectText(338, 162, "40", kLabel);
  // The icon centred in its 14 x 12 cell at (318, 156): (322, 160).
  EXPECT_EQ(f.at(322, 160), (std::array<int, 4>{0, 0, 0, 0}));  // alpha 0 skipped
  EXPECT_EQ(f.at(323, 160), (std::array<int, 4>{200, 0, 0, 255}));
  // The icon's last pixel, 322 + 4 and 160 + 2. The next two checks lie just right of and just
  // above the icon.
  EXPECT_EQ(f.at(326, 162), (std::array<int, 4>{200, 0, 0, 255}));
  EXPECT_EQ(f.at(327, 162), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(f.at(324, 159), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(Panels, TextAndIconsClipAtTheImageEdge) {
  Frame f;
  DrawText(f.img(), 380, 214, "88", 1, 2, 3, 255, 2);
  EXPECT_EQ(f.at(383, 215), (std::array<int, 4>{1, 2, 3, 255}));
  DrawText(f.img(), -3, -3, "8", 4, 5, 6, 255, 1);
  EXPECT_EQ(f.at(0, 0), (std::array<int, 4>{0, 0, 0, 0}));  // glyph row 3 col 0 -> (-3, 0): outside
  EXPECT_EQ(f.at(0, 1), (std::array<int, 4>{0, 0, 0, 0}));
  video::SpriteImg icon;
  for (int i = 0; i < 256; ++i) icon.pix[4 * i + 3] = 255;
  blitIcon(f.img(), icon.view(), 376, -8);
  EXPECT_EQ(f.at(383, 7)[3], 255);
  EXPECT_EQ(f.at(375, 7)[3], 0);
}

// The panels' drawer and the DIP screen's draw the same pixels: every
// glyph and the fallback, scales 1-3, partly outside on every side.
TEST(Panels, TextDrawerMatchesTheDipScreens) {
  // The third string holds lower case and bytes above 0x7F, which are negative where char is
  // signed; both drawers must treat them alike.
  const std::string texts[] = {
      "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ", ":-./+,!?%()'*x", "a\xC3\xA9~", "x12,345"};
  const int places[][2] = {{0, 0}, {-5, -3}, {300, 210}, {-2, 100}, {150, -7}};
  for (const std::string& text : texts) {
    for (int scale = 1; scale <= 3; ++scale) {
      for (const auto& at : places) {
        Frame a, b;
        DrawText(a.img(), at[0], at[1], text, 9, 8, 7, 255, scale);
        dipui::DrawText(b.img(), at[0], at[1], text, 9, 8, 7, 255, scale);
        // The whole canvas is compared, so a stray pixel far from the text fails too.
        ASSERT_EQ(a.pix, b.pix) << text << " scale " << scale << " at " << at[0] << "," << at[1];
      }
    }
  }
}

}  // namespace
}  // namespace vantor::stats
