// The ready state for one and two credits, both start buttons, the credit
// decrement, and the first play sub-state of games and demonstrations.
#include <gtest/gtest.h>

#include "flow/flowrom.h"

namespace vantor::game {
namespace {

using namespace cell;
using flowtest::flowRom;
using flowtest::hasCmd;
using flowtest::kTextCell;
using testing::RomFixture;

// A booted machine in the ready state at sub-state 0 with `credits`.
Game readyWith(std::uint8_t credits, std::uint8_t dsw1 = 0x4B) {
  Game g = flowRom().booted(0xFF, dsw1);
  g.wb(State, 2);
  g.wb(SubState, 0);
  g.wb(Credits, credits);
  return g;
}

// Runs frames until the ready state waits for a start button.
void toStartWait(Game& g) {
  for (int f = 0; f < 100 && g.rb(SubState) < 3; ++f) ASSERT_TRUE(g.Frame());
}

TEST(Ready, ClearsItsColumnsThenShowsTheReadyScreen) {
  Game g = readyWith(1);
  g.wb(SpriteB + 2 * 20 + 1, 77);
  ASSERT_TRUE(g.Frame());  // rdy181e
  EXPECT_EQ(g.rb(SpriteB + 2 * 20 + 1), 0);
  EXPECT_EQ(g.rw(ClearPos), 0xA404);
  EXPECT_EQ(g.rb(ClearCount), 28);
  int frames = 0;
  while (g.rb(SubState) == 1 && frames < 100) {
    ASSERT_TRUE(g.Frame());
    ++frames;
  }
  EXPECT_EQ(frames, 28);
  EXPECT_EQ(g.rb(0xA440 + 4), 0xF1);   // columns 4-31 cleared
  EXPECT_EQ(g.rb(0xA440 + 31), 0xF1);
  EXPECT_EQ(g.rb(0xA440 + 3), 0x83);  // columns 0-3 keep the start-up pattern
  EXPECT_EQ(g.rb(0xA460 + 2), 0xC7);
}

TEST(Ready, ScreenTextsDependOnBonusSettingAndCredits) {
  struct Case {
    std::uint8_t credits, dsw1;
    int bonusA, bonusB, startText, sub;
  };
  const Case cases[] = {
      {0x01, 0x4B, 15, 16, 23, 3},  // one credit: rdy07e6
      {0x02, 0x4B, 15, 16, 25, 4},  // two credits: rdy188a
      {0x10, 0x43, 17, 18, 25, 4},  // bonus setting on (DSW1 bit 3 low)
  };
  for (const Case& c : cases) {
    Game g = readyWith(c.credits, c.dsw1);
    g.wb(SubState, 2);
    g.rdy1830();
    for (int t : {1, 20, 21, c.bonusA, c.bonusB, 22, 0, c.startText}) {
      EXPECT_TRUE(hasCmd(g, 1, t)) << int(c.credits) << " text " << t;
    }
    EXPECT_FALSE(hasCmd(g, 1, c.startText == 23 ? 25 : 23));
    EXPECT_EQ(g.rb(SubState), c.sub);
  }
}

TEST(Ready, SecondCoinSwitchesToTheTwoPlayerWait) {
  Game g = readyWith(1);
  toStartWait(g);
  EXPECT_EQ(g.rb(SubState), 3);
  EXPECT_EQ(g.rb(kTextCell + 23), 0x40 + 23);
  for (int f = 0; f < 10; ++f) ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(SubState), 3);  // waits with one credit
  g.wb(Credits, 2);
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(SubState), 4);
  EXPECT_EQ(g.rb(kTextCell + 25), 0x40 + 25);
}

TEST(Ready, StartButtonsTakeCreditsAndSetThePlayers) {
  struct Case {
    const char* what;
    std::uint8_t credits;
    std::uint8_t in0;  // active low: bit 3 start 1, bit 4 start 2
    std::uint8_t dsw1;
    std::uint8_t left, two, p1, p2;
  };
  const Case cases[] = {
      {"1 credit, start 1", 0x01, 0xF7, 0x4B, 0x00, 0x00, 3, 0},
      {"1 credit, start 2 ignored", 0x01, 0xEF, 0x4B, 0x01, 0x00, 0, 0},
      {"2 credits, start 1", 0x02, 0xF7, 0x4B, 0x01, 0x00, 3, 0},
      {"2 credits, start 2", 0x02, 0xEF, 0x4B, 0x00, 0xFF, 3, 3},
      {"2 credits, both buttons", 0x02, 0xE7, 0x4B, 0x00, 0xFF, 3, 3},
      {"BCD 10 credits, start 1", 0x10, 0xF7, 0x4B, 0x09, 0x00, 3, 0},
      {"BCD 10 credits, start 2", 0x10, 0xEF, 0x4B, 0x08, 0xFF, 3, 3},
      {"255 lives", 0x02, 0xEF, 0x48, 0x00, 0xFF, 255, 255},
      {"5 lives", 0x02, 0xF7, 0x49, 0x01, 0x00, 5, 0},
  };
  for (const Case& c : cases) {
    Game g = readyWith(c.credits, c.dsw1);
    toStartWait(g);
    g.titlePlanes();
    g.In0 = c.in0;
    ASSERT_TRUE(g.Frame());
    const bool started = g.rb(State) == 3;
    EXPECT_EQ(started, c.p1 != 0) << c.what;
    EXPECT_EQ(g.rb(Credits), c.left) << c.what;
    if (!started) continue;
    EXPECT_EQ(g.rb(GameActive), 0xFF) << c.what;
    EXPECT_EQ(g.rb(TwoPlayers), c.two) << c.what;
    EXPECT_EQ(g.rb(Player1Saved), c.p1) << c.what;
    EXPECT_EQ(g.rb(Player2Saved), c.p2) << c.what;
    // Title planes hidden, credits redrawn in the frame.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.rb(SpriteB + 2 * i + 1), 0) << c.what;
    EXPECT_EQ(g.rb(0xA47F), 0xD0 + (c.left >> 4)) << c.what;
    EXPECT_EQ(g.rb(0xA45F), 0xD0 + (c.left & 0x0F)) << c.what;
  }
}

TEST(Ready, CreditDecrementWrapsDecimally) {
  const std::uint8_t cases[][3] = {{0x00, 1, 0x99}, {0x01, 2, 0x99}, {0x00, 2, 0x98},
                                   {0x20, 1, 0x19}, {0x99, 2, 0x97}};
  for (const auto& c : cases) {
    Game g = flowRom().booted();
    g.wb(Credits, c[0]);
    g.takeCredits(c[1]);
    EXPECT_EQ(g.rb(Credits), c[2]) << std::hex << int(c[0]) << " - " << int(c[1]);
  }
}

TEST(Ready, OnePlayerStartCopiesTheThreeListedCells) {
  RomFixture fx = flowRom();
  // Sources: three colour cells; destinations: three word cells of work RAM.
  fx.word(rom::StartCopies.at, 0xA050).word(0x0D1D, 0xAB00);
  fx.word(0x0D1F, 0xA051).word(0x0D21, 0xAB02);
  fx.word(0x0D23, 0xA052).word(0x0D25, 0xAB04);
  Game g = fx.booted();
  for (int k = 0; k < 3; ++k) {
    g.wb(0xA450 + k, 0x70 + k);  // S + 0x400: the tile of the video cell
    g.wb(0xA050 + k, 0x10 + k);  // S: its colour
  }
  g.wb(Credits, 1);
  g.start1Player();
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(g.rb(0xAB00 + 2 * k), 0x70 + k);
    EXPECT_EQ(g.rb(0xAB01 + 2 * k), 0x10 + k);
  }
  // A two-player start does not copy.
  Game h = fx.booted();
  h.wb(Credits, 2);
  h.start2Players();
  EXPECT_EQ(h.rb(0xAB00), 0);
  EXPECT_EQ(h.rb(State), 3);
}

TEST(GameStart, FirstSubStateResetsBothRecordsAndScores) {
  Game g = flowRom().booted(0xFF, 0x2B);  // difficulty setting 5
  ASSERT_EQ(g.rb(Difficulty), 5);
  g.wb(GameActive, 0xFF);
  g.wb(TwoPlayers, 0xFF);
  g.wb(State, 3);
  for (std::uint16_t a = 0xAD11; a < 0xAD30; ++a) g.wb(a, 0x77);
  for (int i = 0; i < 6; ++i) g.wb(Score1 + i, 0x55);
  g.wb(EraColour, 0x14);
  g.wb(CurPlayer, 1);
  g.play27b1();
  for (std::uint16_t base : {Player1Saved, Player2Saved}) {
    EXPECT_EQ(g.rb(base + 1), 1);     // stage 1
    EXPECT_EQ(g.rb(base + 2), 24);    // enemies per stage
    EXPECT_EQ(g.rb(base + 3), 0);
    EXPECT_EQ(g.rb(base + 4), 0);     // era 0
    EXPECT_EQ(g.rw(base + 6), 0);     // clock seconds and minutes
    EXPECT_EQ(g.rb(base + 0xA), 5);   // first starting level of setting 5
    EXPECT_EQ(g.rb(base + 0xD), 0);
    EXPECT_EQ(g.rb(base + 0xE), 1);   // new stage
  }
  EXPECT_EQ(g.rb(CurPlayer), 0);
  EXPECT_EQ(g.rb(EraColour), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g.rb(Score1 + i), 0);
  EXPECT_TRUE(hasCmd(g, 4, 0));
  EXPECT_EQ(g.rb(AimPoints), 120);
  EXPECT_EQ(g.rb(AimPoints + 1), 132);
  EXPECT_EQ(g.rb(StartLevel1), 5);
  EXPECT_EQ(g.rb(StartLevel2), 6);
  EXPECT_EQ(g.rb(StartLevel3), 7);
  EXPECT_EQ(g.rb(DiffPeriod), 10);
  EXPECT_EQ(g.rb(Timer), 150);
  EXPECT_EQ(g.rb(SubState), 1);
  EXPECT_EQ(g.rb(SoundCount), 1);
  EXPECT_EQ(g.rb(SoundQueue), 0x21);
}

TEST(GameStart, DemonstrationsCycleErasOneToThree) {
  Game g = flowRom().booted();
  const std::uint8_t want[] = {1, 2, 3, 1, 2, 3, 1};
  for (std::uint8_t era : want) {
    g.wb(GameActive, 0);
    g.wb(State, 3);
    g.wb(SubState, 0);
    g.wb(FrameCount, 0x33);
    g.wb(BcdFrame, 0x42);
    g.wb(PathCount, 9);
    g.wb(Random + 3, 0xEE);
    g.wb(Objects + 0x50, 0xFF);
    g.wb(Shots + 0x20, 0xFF);
    g.wb(Score1, 0x12);
    g.play27b1();
    EXPECT_EQ(g.rb(DemoEra), era);
    EXPECT_EQ(g.rb(Player1Saved + 4), era);
    EXPECT_EQ(g.rb(Player1Saved + 1), era + 1);  // stage number
    EXPECT_EQ(g.rb(FrameCount), 0);
    EXPECT_EQ(g.rb(BcdFrame), 0);
    EXPECT_EQ(g.rb(PathCount), 0);
    EXPECT_EQ(g.rb(Random + 3), 0);  // reloaded from ROM 0x4B84 (zero here)
    EXPECT_EQ(g.rb(Objects + 0x50), 0);
    EXPECT_EQ(g.rb(Shots + 0x20), 0);
    EXPECT_EQ(g.rb(Score1), 0x12);    // a demonstration keeps the scores
    EXPECT_EQ(g.rb(StartLevel1), 2);  // setting 2
    EXPECT_EQ(g.rb(Player1Saved + 0xA), 2);
    EXPECT_EQ(g.rb(Player2Saved + 0xA), 2);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(g.rb(AimRing + i), 128);
    EXPECT_EQ(g.rb(Timer), 90);
    EXPECT_EQ(g.rb(SubState), 1);
    EXPECT_EQ(g.rb(SoundCount), 0);  // no start sound outside a game
  }
}

}  // namespace
}  // namespace vantor::game
