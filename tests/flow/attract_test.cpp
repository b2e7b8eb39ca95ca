// Boot and attract: the 33-frame power-on, free play, the wipe and its
// rays, the column clear at the edge of video RAM, the attract waits and
// the title helpers.
#include <gtest/gtest.h>

#include "flow/flowrom.h"

namespace vantor::game {
namespace {

using namespace cell;
using flowtest::flowRom;
using testing::RomFixture;
using flowtest::hasCmd;
using flowtest::kTextCell;
using flowtest::kWipeTarget;

TEST(Boot, PowerOnReachesAttractAfter33Frames) {
  Game g = flowRom().booted();
  for (int f = 1; f <= 32; ++f) {
    ASSERT_TRUE(g.Frame());
    ASSERT_EQ(g.rb(State), 0) << "frame " << f;
  }
  // The start-up pattern is gone from the first 31 columns, the last column
  // clear is in frame 33.
  EXPECT_EQ(g.rb(0xA440 + 30), 0xF1);
  EXPECT_EQ(g.rb(0xA440 + 31), 0x83);
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(State), 1);
  EXPECT_EQ(g.rb(SubState), 2);  // past the wipe
  EXPECT_EQ(g.rb(0xA440 + 31), 0xF1);
  EXPECT_EQ(g.rb(0xA7BF), 0xF1);
  EXPECT_EQ(g.rb(0xA7BF & 0xFBFF), 16);
  // Furniture, texts 5-7, the high score 010000.
  EXPECT_EQ(g.rb(0xA701), 19);
  EXPECT_EQ(g.rb(0xA6E1), 19);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(g.rb(0xA110 + 2 * k), 0x30 + k);
    EXPECT_EQ(g.rb(0xA111 + 2 * k), 5);
  }
  for (int n : {5, 6, 7}) EXPECT_EQ(g.rb(kTextCell + n), 0x40 + n);
  EXPECT_EQ(g.rb(kTextCell + 13), 0xF1);  // no free-play text
  const std::uint8_t hi[] = {0xDF, 0xD1, 0xD0, 0xD0, 0xD0, 0xD0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g.rb(0xA641 - 32 * i), hi[i]) << i;
    EXPECT_EQ(g.rb((0xA641 - 32 * i) & 0xFBFF), 16);
  }
  // Frame 34 runs the first attract routine, att2d3f: credits 00 and text 8.
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(SubState), 3);
  EXPECT_EQ(g.rb(0xA47F), 0xD0);
  EXPECT_EQ(g.rb(0xA45F), 0xD0);
  EXPECT_EQ(g.rb(kTextCell + 8), 0x48);
}

TEST(Boot, FreePlayShowsItsTextAndNoCredits) {
  // Coin 1 nibble 0 selects free play.
  Game g = flowRom().booted(0xF0);
  ASSERT_EQ(g.rb(FreePlay), 0xFF);
  for (int f = 0; f < 34; ++f) ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(State), 1);
  EXPECT_EQ(g.rb(SubState), 3);
  EXPECT_EQ(g.rb(kTextCell + 13), 0x40 + 13);
  EXPECT_EQ(g.rb(kTextCell + 8), 0xF1);
  EXPECT_EQ(g.rb(0xA47F), 0xF1);
  // att2d3f does nothing else either: no title planes, no blinking text.
  EXPECT_EQ(g.rb(SpriteB + 1), 0);
  EXPECT_EQ(g.rb(kTextCell + 0), 0xF1);
  EXPECT_EQ(g.rb(kTextCell + 31), 0xF1);
}

TEST(Boot, ColumnClearSkipsCellsOutsideVideoRamAndCountsExactly) {
  Game g = flowRom().booted();
  g.wb(0xA800, 0x5A);
  g.clearColumnInit(0xA7FE, 2);
  EXPECT_FALSE(g.clearColumn());
  EXPECT_EQ(g.rb(0xA7FE), 0xF1);
  EXPECT_EQ(g.rb(0xA3FE), 16);
  EXPECT_EQ(g.rb(0xA7DE), 0xF1);
  EXPECT_EQ(g.rw(ClearPos), 0xA7FF);
  EXPECT_TRUE(g.clearColumn());
  EXPECT_EQ(g.rb(0xA7FF), 0xF1);
  EXPECT_EQ(g.rb(0xA800), 0x5A);  // work RAM after the last video cell untouched
  EXPECT_EQ(g.rb(ClearCount), 0);
  // A count of 0 wraps: the clear then runs 256 columns.
  g.clearColumnInit(0xA400, 0);
  EXPECT_FALSE(g.clearColumn());
  EXPECT_EQ(g.rb(ClearCount), 255);
}

TEST(Wipe, PlotAddressWrapsWithinTheEightLineBlock) {
  struct Case {
    std::uint8_t x, y;
    std::uint16_t v;
  };
  const Case cases[] = {
      {0, 0, 0xA400}, {15, 15, 0xA5EF}, {9, 40, 0xA548},
      {3, 250, 0xA45A},   // B + 96 wraps inside lines 0-7
      {0x3F, 31, 0xA7FF}, // only the low five bits of X select the line
  };
  Game g = flowRom().booted();
  g.wb(EraTile, 0x66);
  g.wb(EraColour, 0x13);
  for (const Case& c : cases) {
    g.wb(WipeX + 1, c.x);
    g.wb(WipeY + 1, c.y);
    EXPECT_EQ(g.wipePlot(), c.v) << int(c.x) << "," << int(c.y);
    EXPECT_EQ(g.rb(c.v), 0x66);
    EXPECT_EQ(g.rb(c.v & 0xFBFF), 0x13);
  }
}

// Cells that hold the wipe tile after the calls.
int countTile(const Game& g, std::uint8_t tile) {
  int n = 0;
  for (std::uint16_t v = 0xA400; v < 0xA800; ++v) n += g.rb(v) == tile;
  return n;
}

TEST(Wipe, DrawsOneRayPerCallAndEndsOnTheZeroEntry) {
  Game g = flowRom().booted();
  g.wb(EraTile, 0x66);
  g.wb(EraColour, 0x13);
  g.wipeInit();
  // Ray 1 from (0, 0): 16 steps of 0x00F8 each way along the diagonal.
  EXPECT_FALSE(g.wipeStep());
  EXPECT_EQ(g.rw(WipeStepX), 0x00F8);
  EXPECT_EQ(g.rw(WipeStepY), 0x00F8);
  EXPECT_EQ(g.rb(0xA400), 0x66);
  EXPECT_EQ(g.rb(kWipeTarget), 0x66);
  EXPECT_EQ(g.rb(kWipeTarget & 0xFBFF), 0x13);
  EXPECT_EQ(g.rb(WipeRays), 1);
  EXPECT_EQ(g.rw(WipeX), 30 << 8);  // next start (30, 0), fractions 0
  EXPECT_EQ(g.rw(WipeY), 0);
  const int afterOne = countTile(g, 0x66);
  EXPECT_GE(afterOne, 15);
  EXPECT_LE(afterOne, 17);
  // Ray 2 from (30, 0): negative X step (bit 12 of the distance set).
  EXPECT_FALSE(g.wipeStep());
  EXPECT_EQ(g.rw(WipeStepX), 0xFF18);
  EXPECT_EQ(g.rb(0xA400 + 30 * 32), 0x66);
  EXPECT_FALSE(g.wipeStep());
  // Ray 4 reads the entry (0, 0): the wipe is complete.
  EXPECT_TRUE(g.wipeStep());
  EXPECT_EQ(g.rb(WipeRays), 4);
  EXPECT_EQ(g.rb(0xA400 + 30 * 32 + 30), 0x66);
  EXPECT_EQ(g.rb(0xA400 + 1 * 32 + 30), 0x66);
}

TEST(Wipe, RayStartingOnTheTargetIsOneCell) {
  RomFixture fx = flowRom();
  fx.word(rom::WipeStartX.at, 0x0F80).word(rom::WipeStartY.at, 0x0F80);
  Game g = fx.booted();
  g.wb(EraTile, 0x66);
  g.wb(EraColour, 0x13);
  g.wipeInit();
  EXPECT_FALSE(g.wipeStep());
  EXPECT_EQ(g.rw(WipeStepX), 0);
  EXPECT_EQ(g.rw(WipeStepY), 0);
  EXPECT_EQ(countTile(g, 0x66), 1);
  EXPECT_EQ(g.rb(kWipeTarget), 0x66);
  EXPECT_EQ(g.rb(WipeRays), 1);
}

TEST(Wipe, RayThatNeverReachesTheTargetGivesUp) {
  // The target address names a cell off the ray's line: the point passes
  // the target point and keeps stepping until the bound ends the ray.
  RomFixture fx = flowRom();
  fx.word(rom::WipeTarget.at, 0xA5F0);
  Game g = fx.booted();
  g.wb(EraTile, 0x66);
  const std::uint8_t off = g.rb(0xA5F0);
  g.wipeInit();
  EXPECT_FALSE(g.wipeStep());
  EXPECT_EQ(g.rb(WipeRays), 1);
  EXPECT_EQ(g.rw(WipeX), 30 << 8);  // the next ray's start is loaded as usual
  EXPECT_EQ(g.rw(WipeY), 0);
  EXPECT_EQ(g.rb(0xA5F0), off);
  EXPECT_EQ(g.rb(kWipeTarget), 0x66);  // passed through on the way
}

TEST(Attract, WipeSetupAdvancesTwiceWhenColourIsAlready5) {
  struct Case {
    std::uint8_t oldColour;
    std::uint8_t sub;
  };
  for (const Case c : {Case{0, 1}, Case{0x11, 1}, Case{5, 2}}) {
    Game g = flowRom().booted();
    g.wb(State, 1);
    g.wb(EraColour, c.oldColour);
    g.wb(WipeRays, 9);
    g.att074b();
    EXPECT_EQ(g.rb(SubState), c.sub) << int(c.oldColour);
    EXPECT_EQ(g.rb(EraColour), 5);
    EXPECT_EQ(g.rb(EraTile), 241);
    EXPECT_EQ(g.rb(WipeRays), 0);
  }
}

TEST(Attract, TitleWaitsLast256FramesFromZeroAndEraseTexts3And4) {
  Game g = flowRom().booted();
  g.wb(State, 1);
  g.wb(SubState, 4);
  g.wb(Timer, 0);
  g.drawTextIdx(3);
  g.drawTextIdx(4);
  int frames = 0;
  while (g.rb(SubState) == 4 && frames < 1000) {
    ASSERT_TRUE(g.Frame());
    ++frames;
    if (g.rb(SubState) == 4) {
      // Title planes stay in place while waiting.
      EXPECT_EQ(g.rb(SpriteA + 6), 216);
      EXPECT_EQ(g.rb(SpriteB + 7), 112);
      ASSERT_EQ(g.rb(kTextCell + 3), 0x43);
    }
  }
  EXPECT_EQ(frames, 256);
  EXPECT_EQ(g.rb(kTextCell + 3), 0xF1);
  EXPECT_EQ(g.rb(kTextCell + 4), 0xF1);
  EXPECT_EQ(g.rb(Timer), 0);
}

TEST(Attract, HighScoreTableAndImmediateAdvances) {
  Game g = flowRom().booted();
  g.wb(State, 1);
  g.wb(SubState, 5);
  g.wb(Timer, 3);
  ASSERT_TRUE(g.Frame());  // att176a: text 19 and the table
  EXPECT_EQ(g.rb(kTextCell + 19), 0x40 + 19);
  EXPECT_EQ(g.rb(SubState), 6);
  for (int f = 0; f < 3; ++f) ASSERT_TRUE(g.Frame());  // att178c counts 3, 2, 1
  EXPECT_EQ(g.rb(SubState), 7);
  for (int f = 0; f < 5; ++f) ASSERT_TRUE(g.Frame());  // four empty routines and 0x17FB
  EXPECT_EQ(g.rb(SubState), 12);
  ASSERT_TRUE(g.Frame());  // att2730
  EXPECT_EQ(g.rb(State), 3);
  EXPECT_EQ(g.rb(SubState), 0);
}

TEST(Attract, TitleTextsAndBlinking) {
  Game g = flowRom().booted();
  g.wb(FrameCount, 7);
  g.att083e();
  const std::vector<std::pair<int, int>> want = {{1, 0}, {1, 0}, {1, 1}, {1, 3}, {1, 4},
                                                 {1, 5}, {1, 6}, {1, 7}, {1, 20}, {1, 21}};
  EXPECT_EQ(flowtest::queued(g), want);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g.rb(SpriteA + 2 * i), 216);
    EXPECT_EQ(g.rb(SpriteA + 2 * i + 1), 4 + i);
    EXPECT_EQ(g.rb(SpriteB + 2 * i), 0x6C);
    EXPECT_EQ(g.rb(SpriteB + 2 * i + 1), 160 - 16 * i);
  }
  flowtest::dropQueue(g);
  g.wb(FrameCount, 8);
  g.blinkText();
  EXPECT_TRUE(hasCmd(g, 1, 31));
  EXPECT_FALSE(hasCmd(g, 1, 0));
}

TEST(Demo, SteeringScriptFollowsPlayerOnesSavedEra) {
  struct Case {
    std::uint8_t era;
    std::uint16_t script;
    std::uint8_t count;
  };
  const Case cases[] = {{0, rom::DemoScript0.at, 0x11}, {3, rom::DemoScript0.at, 0x11}, {1, rom::DemoScript1.at, 0x12},
                        {2, rom::DemoScript2.at, 0x13}, {4, rom::DemoScript2.at, 0x13}, {0xFF, rom::DemoScript2.at, 0x13}};
  for (const Case& c : cases) {
    Game g = flowRom().booted();
    g.wb(Player1Saved + 4, c.era);
    g.run210e();
    EXPECT_EQ(g.rw(DemoPtr), c.script) << int(c.era);
    EXPECT_EQ(g.rb(DemoCount), c.count) << int(c.era);
  }
}

TEST(Demo, StartEntersPlayWithNoGameAndOneLife) {
  Game g = flowRom().booted();
  g.titlePlanes();
  g.wb(State, 1);
  g.wb(SubState, 12);
  g.wb(GameActive, 0xFF);
  g.wb(TwoPlayers, 0xFF);
  g.wb(Player2Saved, 3);
  g.att2730();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.rb(SpriteB + 2 * i + 1), 0);
  EXPECT_EQ(g.rb(State), 3);
  EXPECT_EQ(g.rb(SubState), 0);
  EXPECT_EQ(g.rb(GameActive), 0);
  EXPECT_EQ(g.rb(TwoPlayers), 0);
  EXPECT_EQ(g.rb(Player2Saved), 0);
  EXPECT_EQ(g.rb(Player1Saved), 1);
  EXPECT_EQ(g.rw(DemoPtr), rom::DemoScript0.at);
}

}  // namespace
}  // namespace vantor::game
