// Reserve lives, stage icons, the stage number and the player panels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

std::uint16_t cell(int line, int col) { return static_cast<std::uint16_t>(0xA400 + 32 * line + col); }

// Column 3 of lines first..last as a string: 'L' life anchor (12), '1'
// single (1), '5' five (51), 'T' ten (207), 'X' thirty (36), '.' blank.
std::string column3(const Game& g, int first, int last) {
  std::string s;
  for (int l = first; l <= last; ++l) {
    switch (g.rb(cell(l, 3))) {
      case 12: s += 'L'; break;
      case 10: s += 'l'; break;
      case 1: s += '1'; break;
      case 51: s += '5'; break;
      case 207: s += 'T'; break;
      case 209: s += 't'; break;
      case 36: s += 'X'; break;
      case 38: s += 'x'; break;
      case 241: s += '.'; break;
      default: s += '?'; break;
    }
  }
  return s;
}

Game inGame() {
  RomFixture fx;
  for (int i = 0; i < 10; ++i) fx.set(rom::StageDigits.at + i, {static_cast<std::uint8_t>(0x60 + i)});
  fx.text(14, 0x5000, cell(30, 6), 0x03, {0x41, 0x42, 0x43, 0x44});
  Game g = fx.booted();
  g.wb(0xAD30, 0xFF);
  g.vram.fill(0x77);
  return g;
}

TEST(Lives, IconsFromTheBottomAndClearedAbove) {
  struct Case {
    std::uint8_t n;
    std::string want;  // lines 17..28
  };
  const Case cases[] = {
      {0, "............"},
      {1, "..........lL"},
      {3, "......lLlLlL"},
      {7, "lLlLlLlLlLlL"},
  };
  for (const Case& c : cases) {
    Game g = inGame();
    g.drawLives(c.n);
    EXPECT_EQ(column3(g, 17, 28), c.want) << int(c.n);
    EXPECT_EQ(g.rb(cell(16, 3)), 0x77);  // stage area untouched
    if (c.n) {
      EXPECT_EQ(g.rb(cell(28, 2)), 11);
      EXPECT_EQ(g.rb(cell(27, 2)), 9);
      EXPECT_EQ(g.rb(cell(28, 3) & 0xFBFF), 24);
    }
  }
  Game attract = inGame();
  attract.wb(0xAD30, 0);
  attract.drawLives(3);
  EXPECT_EQ(attract.rb(cell(28, 3)), 0x77);
}

TEST(Icons, StageCountsInSinglesFivesTensAndThirties) {
  struct Case {
    std::uint8_t n;
    std::string want;  // lines 3..16
  };
  const Case cases[] = {
      {0, ".............."},
      {17, "115Tt........."},
      {99, "11115XxXxXx..."},
      {150, "11115XxXxXx..."},
      {40, "TtXx.........."},
  };
  for (const Case& c : cases) {
    Game g = inGame();
    g.drawIcons(c.n);
    EXPECT_EQ(column3(g, 3, 16), c.want) << int(c.n);
    EXPECT_EQ(g.rb(cell(17, 3)), 0x77);
  }
}

TEST(StageNumber, DigitsInTheLastTwoCells) {
  struct Case {
    std::uint8_t stage;
    std::uint8_t tens, ones;  // cells 2 and 3 of text 14 (lines 28, 27 on screen order)
  };
  const Case cases[] = {{12, 0x61, 0x62}, {7, 0x67, 0x44}, {40, 0x64, 0x60}, {0, 0x60, 0x44}};
  for (const Case& c : cases) {
    Game g = inGame();
    g.wb(0xAD01, c.stage);
    g.wb(0xAD0C, 0x25);
    g.drawStageNumber();
    // Text 14 runs from line 30 leftwards on the rotated screen: -0x20 each.
    const std::uint16_t v0 = cell(30, 6);
    EXPECT_EQ(g.rb(v0), 0x41);
    EXPECT_EQ(g.rb(v0 - 0x40), c.tens) << int(c.stage);
    EXPECT_EQ(g.rb(v0 - 0x60), c.ones) << int(c.stage);
    EXPECT_EQ(g.rb(v0 & 0xFBFF), 0x05);  // text in era colour AND 0x0F
  }
  Game g = inGame();
  g.wb(0xAD01, 100);
  g.drawStageNumber();
  EXPECT_EQ(g.rb(cell(30, 6)), 0x77);
}

TEST(PlayerHud, PanelsUseTheRightRecord) {
  Game g = inGame();
  g.wb(0xAD31, 0xFF);
  g.wb(0xAD00, 3);  // player 1 playing: 3 lives, stage 4
  g.wb(0xAD01, 4);
  g.wb(0xAD0C, 0x11);
  g.wb(0xAD20, 2);  // player 2 waiting: 2 lives, stage 9, era colour 0x16
  g.wb(0xAD21, 9);
  g.wb(0xAD2C, 0x16);
  auto out = std::make_unique<Game>();
  HudInfo h1 = g.PlayerHUD(0, *out);
  EXPECT_TRUE(h1.ok);
  EXPECT_EQ(h1.lives, 3);
  EXPECT_EQ(h1.stage, 4);
  EXPECT_EQ(column3(*out, 25, 28), "lLlL");
  HudInfo h2 = g.PlayerHUD(1, *out);
  EXPECT_TRUE(h2.ok);
  EXPECT_EQ(h2.lives, 2);
  EXPECT_EQ(h2.stage, 9);
  EXPECT_EQ(column3(*out, 3, 8), "11115.");
  EXPECT_EQ(out->rb(0xAD0C), 0x16);
  EXPECT_EQ(g.rb(cell(28, 3)), 0x77);  // the live machine is untouched
  g.wb(0xAD20, 0);
  EXPECT_FALSE(g.PlayerHUD(1, *out).ok);
  g.wb(0xAD30, 0);
  EXPECT_FALSE(g.PlayerHUD(0, *out).ok);
}

}  // namespace
}  // namespace vantor::game
