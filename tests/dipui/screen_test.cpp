// The DIP screen model: hit regions, focus, clicks, defaults and reset.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dipui/screen.h"
#include "game/dips.h"

namespace vantor::dipui {
namespace {

// The application's side of the callbacks: two banks and a log.
struct Board {
  std::array<std::uint8_t, 4> banks{0xFF, 0x4B, 0, 0};
  int changed = 0, resets = 0;
  std::vector<std::string> said;

  Screen screen(const game::Spec* spec = &game::DIPSpec, bool hooks = true) {
    Screen s = Screen::New(
        spec, [this](int b) { return banks[b]; }, [this](int b, std::uint8_t v) { banks[b] = v; });
    if (hooks) {
      s.Changed = [this] { ++changed; };
      s.OnReset = [this] { ++resets; };
      s.Say = [this](const std::string& m) { said.push_back(m); };
    }
    return s;
  }
};

TEST(Screen, HitRegionsInOrder) {
  Board b;
  const Screen s = b.screen();
  const std::vector<Hit> h = s.Hits();
  ASSERT_EQ(h.size(), 16u + 7u + 3u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(h[i].kind, HitSwitch);
    EXPECT_EQ(h[i].bank, i / 8);
    EXPECT_EQ(h[i].bit, i % 8);
  }
  // Switch strip: x 14..119 without gaps; bank 1 at bankY 112.
  EXPECT_EQ(h[0].R.X, 14);
  EXPECT_EQ(h[0].R.W, 17);
  EXPECT_EQ(h[1].R.X, 31);
  EXPECT_EQ(h[7].R.X + h[7].R.W, 120);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(h[i].R.X, h[i - 1].R.X + h[i - 1].R.W);
  EXPECT_EQ(h[0].R.Y, 38);
  EXPECT_EQ(h[8].R.Y, 116);
  EXPECT_EQ(h[0].R.H, 40);
  for (int m = 0; m < 7; ++m) {
    EXPECT_EQ(h[16 + m].kind, HitField);
    EXPECT_EQ(h[16 + m].fld, m);
    EXPECT_EQ(h[16 + m].R.Y, 34 + 15 * m);
    EXPECT_EQ(h[16 + m].R.H, 13);
  }
  EXPECT_EQ(h[23].kind, HitReset);
  EXPECT_EQ(h[23].R.Y, 164);
  EXPECT_EQ(h[24].kind, HitDefaults);
  EXPECT_EQ(h[25].kind, HitClose);
  EXPECT_EQ(s.At(14, 38), 0);
  EXPECT_EQ(s.At(119, 77), 7);
  EXPECT_EQ(s.At(120, 77), -1);
  EXPECT_EQ(s.At(72, 188), 25);
}

TEST(Screen, LayoutForMoreBanksAndFields) {
  // Three banks and twelve fields: tighter banks, rows shrink to 12.
  static constexpr std::array<game::Setting, 1> one{{{0, "X"}}};
  static constexpr std::array<game::Bank, 3> banks{{{"A", "P", 0, {1, 2, 3, 4, 5, 6, 7, 8}},
                                                   {"B", "P", 0, {1, 2, 3, 4, 5, 6, 7, 8}},
                                                   {"C", "P", 0, {1, 2, 3, 0, 0, 0, 0, 0}}}};
  static constexpr std::array<game::Field, 12> fields = [] {
    std::array<game::Field, 12> f{};
    for (auto& x : f) x = {0, 1, "F", one, ""};
    return f;
  }();
  static constexpr game::Spec spec{"T", banks, fields, {}};
  Board b;
  const Screen s = b.screen(&spec);
  const std::vector<Hit> h = s.Hits();
  ASSERT_EQ(h.size(), 8u + 8u + 3u + 12u + 3u);
  EXPECT_EQ(h[8].R.Y, 34 + 45 + 4);
  EXPECT_EQ(h[16].R.Y, 34 + 90 + 4);
  EXPECT_EQ(h[0].R.H, 36);
  EXPECT_EQ(h[19].R.Y, 34);
  EXPECT_EQ(h[20].R.Y, 34 + 12);
  EXPECT_EQ(h[31].R.Y, 172);
}

TEST(Screen, MoveWrapsAndStartsAtZero) {
  Board b;
  Screen s = b.screen();
  struct Case {
    int focus, d, want;
  } cases[] = {{-1, -1, 0}, {-1, 5, 0}, {0, -1, 25}, {25, 1, 0}, {3, 2, 5}, {2, -30, 24}, {0, 52, 0}};
  for (const Case& c : cases) {
    s.Focus = c.focus;
    s.Move(c.d);
    EXPECT_EQ(s.Focus, c.want) << c.focus << " " << c.d;
  }
  s.Focus = 4;
  s.Hover(300, 5);  // outside: focus stays
  EXPECT_EQ(s.Focus, 4);
  s.Hover(140, 36);
  EXPECT_EQ(s.Focus, 16);
  EXPECT_FALSE(s.ClickAt(1, 1));
  EXPECT_EQ(s.Focus, 16);
}

TEST(Screen, ClicksFlipSwitchesAndCycleFields) {
  Board b;
  Screen s = b.screen();
  const std::vector<Hit> h = s.Hits();
  s.Click(h[8 + 2]);  // SW2-3: cabinet
  EXPECT_EQ(b.banks[1], 0x4F);
  EXPECT_EQ(b.changed, 1);
  // LIVES cycles 3 -> 4 -> 5 -> 255 -> 3, keeping the other bits.
  for (std::uint8_t want : {0x4E, 0x4D, 0x4C, 0x4F}) {
    s.Click(h[16 + 2]);
    EXPECT_EQ(b.banks[1], want);
  }
  // COIN A from FREE PLAY (last) wraps to the first setting (0x2).
  b.banks[0] = 0xF0;
  s.Click(h[16]);
  EXPECT_EQ(b.banks[0], 0xF2);
  // Unmatched bits select the first setting.
  static constexpr std::array<game::Setting, 2> two{{{0x01, "ONE"}, {0x02, "TWO"}}};
  static constexpr std::array<game::Bank, 1> bank{{{"S", "P", 0, {1, 2, 3, 4, 5, 6, 7, 8}}}};
  static constexpr std::array<game::Field, 1> fld{{{0, 0x03, "F", two, ""}}};
  static constexpr game::Spec spec{"T", bank, fld, {}};
  Board g;
  g.banks[0] = 0xF3;
  Screen t = g.screen(&spec);
  t.Click(t.Hits()[8]);
  EXPECT_EQ(g.banks[0], 0xF1);
  // ClickAt focuses what it clicks; Activate clicks the focus.
  EXPECT_TRUE(s.ClickAt(20, 40));  // SW1-1
  EXPECT_EQ(s.Focus, 0);
  EXPECT_EQ(b.banks[0], 0xF3);
  s.Activate();
  EXPECT_EQ(b.banks[0], 0xF2);
  s.Focus = 99;
  s.Activate();
  EXPECT_EQ(b.banks[0], 0xF2);
  s.Open = true;
  s.Click(h[25]);
  EXPECT_FALSE(s.Open);
}

TEST(Screen, DefaultsResetAndPending) {
  Board b;
  Screen s = b.screen();
  EXPECT_TRUE(s.AtDefaults());
  EXPECT_FALSE(s.Pending());
  s.Click(s.Hits()[24]);  // DEFAULTS with the banks already at their defaults
  EXPECT_EQ(b.changed, 1);
  EXPECT_EQ(b.said, (std::vector<std::string>{"FACTORY SETTINGS"}));

  b.banks = {0x00, 0x00, 0, 0};
  EXPECT_TRUE(s.Pending());
  EXPECT_FALSE(s.AtDefaults());
  s.Reset();
  EXPECT_EQ(b.resets, 1);
  EXPECT_FALSE(s.Pending());
  EXPECT_EQ(s.Boot, (std::vector<std::uint8_t>{0x00, 0x00}));
  EXPECT_EQ(b.said.back(), "MACHINE RESET");
  // DEFAULTS writes directly and leaves Boot: the change is pending.
  s.Click(s.Hits()[24]);
  EXPECT_EQ(b.banks[0], 0xFF);
  EXPECT_EQ(b.banks[1], 0x4B);
  EXPECT_EQ(b.changed, 2);
  EXPECT_TRUE(s.Pending());
  s.Click(s.Hits()[23]);  // RESET button
  EXPECT_EQ(b.resets, 2);
  EXPECT_FALSE(s.Pending());

  // Without the optional callbacks nothing breaks.
  Board q;
  Screen bare = q.screen(&game::DIPSpec, false);
  bare.Click(bare.Hits()[0]);
  bare.Click(bare.Hits()[24]);
  bare.Reset();
  EXPECT_EQ(q.banks[0], 0xFF);
}

}  // namespace
}  // namespace vantor::dipui
