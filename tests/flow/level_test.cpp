// Turn set-up: the era colour and its skipped wipe, restoring the current
// player, the turn texts, levelInit with the difficulty record copy, the
// clouds, the progress column and the two waits before play.
#include <gtest/gtest.h>

#include "flow/flowrom.h"

namespace vantor::game {
namespace {

using namespace cell;
using flowtest::dropQueue;
using flowtest::flowRom;
using flowtest::hasCmd;
using flowtest::queued;
using testing::RomFixture;

TEST(TurnSetup, EraColourSkipsTheWipeWhenUnchanged) {
  struct Case {
    std::uint8_t player, era1, era2, oldColour;
    std::uint8_t tile, colour, sub;
  };
  const Case cases[] = {
      {0, 0, 3, 0x00, 0x60, 0x11, 2},  // player 1, era 0: wipe
      {1, 0, 3, 0x11, 0x63, 0x14, 2},  // player 2 uses its own era
      {0, 2, 0, 0x13, 0x62, 0x13, 3},  // same colour as on screen: skip the wipe
      {1, 4, 4, 0x15, 0x64, 0x15, 3},
  };
  for (const Case& c : cases) {
    Game g = flowRom().booted();
    g.wb(State, 3);
    g.wb(SubState, 1);
    g.wb(CurPlayer, c.player);
    g.wb(Player1Saved + 4, c.era1);
    g.wb(Player2Saved + 4, c.era2);
    g.wb(EraColour, c.oldColour);
    g.wb(WipeRays, 7);
    g.play335e();
    const std::uint16_t saved = c.player ? Player2Saved : Player1Saved;
    const std::uint16_t other = c.player ? Player1Saved : Player2Saved;
    EXPECT_EQ(g.rb(EraTile), c.tile);
    EXPECT_EQ(g.rb(EraColour), c.colour);
    EXPECT_EQ(g.rb(saved + 0xB), c.tile);
    EXPECT_EQ(g.rb(saved + 0xC), c.colour);
    EXPECT_EQ(g.rb(other + 0xC), 0);
    EXPECT_EQ(g.rb(WipeRays), 0);
    EXPECT_EQ(g.rb(SubState), c.sub) << int(c.player) << "/" << int(c.oldColour);
  }
}

TEST(TurnSetup, EraWipeClearsTheProgressColumnAndAdvancesWhenDone) {
  Game g = flowRom().booted();
  g.wb(State, 3);
  g.wb(SubState, 2);
  g.wb(EraTile, 0x61);
  g.wb(EraColour, 0x12);
  g.wipeInit();
  int frames = 0;
  while (g.rb(SubState) == 2 && frames < 10) {
    g.play5bd7();
    ++frames;
  }
  EXPECT_EQ(frames, 4);  // four rays in the fixture
  for (int k = 0; k < 14; ++k) {
    EXPECT_EQ(g.rb(0xA79F - 32 * k), 0xF1);
    EXPECT_EQ(g.rb((0xA79F - 32 * k) & 0xFBFF), 22);
  }
  EXPECT_EQ(g.rb(0xA5DF), 0x83);  // line 14 of column 31 keeps its tile
}

TEST(TurnSetup, RestoresTheCurrentPlayersRecord) {
  for (std::uint8_t active : {0x00, 0xFF}) {
    Game g = flowRom().booted();
    g.wb(GameActive, active);
    g.wb(CurPlayer, 1);
    for (int i = 0; i < 16; ++i) {
      g.wb(Player1Saved + i, 0x10 + i);
      g.wb(Player2Saved + i, 0x20 + i);
    }
    g.wb(Player2Saved, 4);      // lives
    g.wb(Player2Saved + 1, 7);  // stage
    g.run4c75();
    EXPECT_EQ(g.rb(Player), 4);
    EXPECT_EQ(g.rb(StageNo), 7);
    for (int i = 2; i < 16; ++i) EXPECT_EQ(g.rb(Player + i), 0x20 + i);
    EXPECT_EQ(hasCmd(g, 6, 7), active != 0);
    EXPECT_EQ(hasCmd(g, 5, 3), active != 0);
    EXPECT_EQ(g.rb(0xA79F), 0xF1);
    EXPECT_EQ(g.rb(SubState), 1);
  }
}

TEST(TurnSetup, TurnTextsByPlayerAndNewStage) {
  struct Case {
    std::uint8_t active, player, newStage;
    std::vector<std::pair<int, int>> cmds;
  };
  const Case cases[] = {
      {0xFF, 0, 1, {{1, 11}, {7, 0}}},
      {0xFF, 1, 0xFF, {{1, 12}, {7, 0}}},
      {0xFF, 1, 0, {{1, 12}, {2, 2}}},
      {0x00, 0, 1, {{2, 2}}},
  };
  for (const Case& c : cases) {
    Game g = flowRom().booted();
    g.wb(State, 3);
    g.wb(SubState, 4);
    g.wb(GameActive, c.active);
    g.wb(CurPlayer, c.player);
    g.wb(NewStage, c.newStage);
    g.play0774();
    EXPECT_EQ(queued(g), c.cmds) << int(c.active) << "/" << int(c.player);
    EXPECT_EQ(g.rb(SubState), 5);
    EXPECT_EQ(g.rb(Objects), 0xFF);  // levelInit ran: the plane is alive
  }
}

TEST(LevelInit, CopiesTheDifficultyRecordForEraAndLevel) {
  RomFixture fx = flowRom();
  // Era 2, level 5: pointer 2 x 16 + 5 = 37.
  fx.word(rom::DiffPointers.at + 2 * 37, 0x5400);
  fx.set(0x5400, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9});
  Game g = fx.booted();
  g.wb(Era, 2);
  g.wb(NextLevel, 5);
  g.wb(DiffPeriod, 12);
  g.wb(WeaponReload, 0x33);  // the reload before this stage's record arrives
  g.levelInit();
  EXPECT_EQ(g.rb(Level), 5);
  EXPECT_EQ(g.rb(DiffCountdown), 12);
  const std::pair<std::uint16_t, std::uint8_t> want[] = {
      {BulletSlots, 0xA0},    {FireWindow, 0xA1},  {NearBox, 0xA2},     {BulletCooldown, 0xA3},
      {BulletReload, 0xA3},   {PlaneCount, 0xA4},  {PathThreshold, 0xA5}, {WeaponSlots, 0xA6},
      {WeaponNearBox, 0xA7},  {DropWindow, 0xA8},  {WeaponCooldown, 0xA9}, {WeaponReload, 0xA9},
  };
  for (const auto& [a, v] : want) EXPECT_EQ(g.rb(a), v) << std::hex << a;
  // Record 14 +14 took the reload value before the copy.
  EXPECT_EQ(g.rb(0xA8EE), 0x33);
  // stageParams alone follows a changed level (the difficulty rise).
  g.wb(Level, 6);
  g.stageParams();
  EXPECT_EQ(g.rb(BulletSlots), 2);  // the fixture's common record
}

TEST(LevelInit, ResetsThePlayerObjectsAndSlots) {
  Game g = flowRom().booted();
  g.wb(Era, 1);
  for (std::uint16_t a = Objects; a < Objects + 0x180; ++a) g.wb(a, 0xEE);
  for (std::uint16_t a = SpriteA; a < SpriteA + 0x60; ++a) g.wb(a, 0xEE);
  for (std::uint16_t a = Shots; a < Shots + 0x60; ++a) g.wb(a, 0xEE);
  g.ww(ScrollY, 0x1234);
  for (addr a : {ClockFrames, ClockSeconds, ClockMinutes, BossPhase, BossStatus, ShotBurst}) g.wb(a, 9);
  g.levelInit();
  EXPECT_EQ(g.rw(ScrollY), 0);
  EXPECT_EQ(g.rw(ScrollX), 0);
  for (addr a : {ClockFrames, ClockSeconds, ClockMinutes, BossPhase, BossStatus, ShotBurst,
                 RescueCount}) {
    EXPECT_EQ(g.rb(a), 0) << std::hex << a;
  }
  EXPECT_EQ(g.rb(Objects), 0xFF);
  EXPECT_EQ(g.rb(PlayerRec1), 0);
  EXPECT_EQ(g.rb(PlayerHeading), 128);
  EXPECT_EQ(g.rb(SpriteA), 132);
  EXPECT_EQ(g.rb(SpriteB + 1), 120);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g.rb(Shots + 16 * i), 0);
    EXPECT_EQ(g.rb(Shots + 16 * i + 4), 0);
    EXPECT_EQ(g.rb(Shots + 16 * i + 3), 0xEE);  // only +0 and +4
  }
  // Records 1-23 free with slot numbers; the bomber and rescue delays.
  for (int i = 1; i < 24; ++i) {
    EXPECT_EQ(g.rb(Objects + 16 * i), 0) << i;
    EXPECT_EQ(g.rb(Objects + 16 * i + 15), i) << i;
  }
  EXPECT_EQ(g.rb(BomberDelay), 128);
  EXPECT_EQ(g.rb(RescueDelay), 240);
  // Sprites 12-15 parked.
  for (int k = 12; k < 16; ++k) {
    EXPECT_EQ(g.rb(SpriteA + 2 * k), 0) << k;
    EXPECT_EQ(g.rb(SpriteB + 2 * k + 1), 0) << k;
  }
  // Records 15-21 cleared by clearObj (+3, +5); record 22 keeps them.
  EXPECT_EQ(g.rb(0xA953), 0);
  EXPECT_EQ(g.rb(0xA963), 0xEE);
}

TEST(StageSetup, PlacesTheCloudsOfTheEra) {
  // With the scroll vector at 0 the group leads keep the places stageSetup
  // gives them; their companions are then placed by updateClouds.
  struct Lead {
    int sprite, y, x;
  };
  struct Case {
    std::uint8_t era, attr;
    std::vector<Lead> leads;
  };
  const Case cases[] = {
      // Eras 0-3: four clouds of two sprites; leads 16, 19, 21, 23.
      {0, 204, {{16, 40, 50}, {19, 96, 100}, {21, 156, 150}, {23, 216, 30}}},
      {3, 204, {{16, 40, 50}, {19, 96, 100}, {21, 156, 150}, {23, 216, 30}}},
      // Era 4: eight single sprites; leads 16, 18, 20-23.
      {4, 40, {{16, 20, 21}, {18, 60, 61}, {20, 100, 101}, {21, 120, 121}, {22, 140, 141},
               {23, 160, 161}}},
  };
  for (const Case& c : cases) {
    Game g = flowRom().booted();
    g.wb(Era, c.era);
    g.stageSetup();
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(g.rb(SpriteA + 2 * (16 + i) + 1), 0x90 + 8 * c.era + i) << int(c.era);
      EXPECT_EQ(g.rb(SpriteB + 2 * (16 + i)), c.attr) << int(c.era);
    }
    for (const Lead& l : c.leads) {
      EXPECT_EQ(g.rb(SpriteB + 2 * l.sprite + 1), l.y) << int(c.era) << " sprite " << l.sprite;
      EXPECT_EQ(g.rb(SpriteA + 2 * l.sprite), l.x) << int(c.era) << " sprite " << l.sprite;
    }
  }
}

TEST(Progress, ColumnOfUnitsTopTileAndBlank) {
  struct Case {
    std::uint8_t era, n;
    std::vector<int> cells;  // tile codes from line 28 upward
  };
  // Era e tiles: A 0x80 + 10e, B A + 1, top tiles A + 2 + (N AND 7).
  const Case cases[] = {
      {0, 0, {0x82, 0xF1}},
      {0, 3, {0x85, 0xF1}},
      {0, 4, {0x80, 0x86, 0xF1}},
      {0, 9, {0x80, 0x81, 0x83, 0xF1}},
      {1, 13, {0x8A, 0x8B, 0x8A, 0x91, 0xF1}},
      {4, 24, {0xA8, 0xA9, 0xA8, 0xA9, 0xA8, 0xA9, 0xAA, 0xF1}},
  };
  for (const Case& c : cases) {
    Game g = flowRom().booted();
    g.run07d2();
    g.wb(Era, c.era);
    g.wb(KillsLeft, c.n);
    g.drawProgress();
    for (std::size_t k = 0; k < c.cells.size(); ++k) {
      EXPECT_EQ(g.rb(0xA79F - 32 * k), c.cells[k]) << int(c.n) << " cell " << k;
      EXPECT_EQ(g.rb((0xA79F - 32 * k) & 0xFBFF), 22);  // colour left from run07d2
    }
  }
}

TEST(Progress, StopsAtTheTopOfVideoRam) {
  // N = 127: 31 units, top tile and blank would need 33 cells; lines 28..0
  // hold 29 of them.
  Game g = flowRom().booted();
  g.wb(KillsLeft, 127);
  const std::uint8_t below = g.rb(0xA3FF);
  const std::uint8_t work = g.rb(0xA81F);
  g.drawProgress();
  EXPECT_EQ(g.rb(0xA79F), 0x80);
  EXPECT_EQ(g.rb(0xA41F), 0x80);  // unit 28, line 0
  EXPECT_EQ(g.rb(0xA43F), 0x81);
  EXPECT_EQ(g.rb(0xA3FF), below);
  EXPECT_EQ(g.rb(0xA81F), work);
}

// Runs a wait routine frame by frame (frame counter counted here) until the
// sub-state changes; returns the frames it took and the display commands.
int runWait(Game& g, void (Game::*fn)(), std::vector<std::pair<int, int>>& cmds) {
  const std::uint8_t sub = g.rb(SubState);
  int frames = 0;
  while (g.rb(SubState) == sub && frames < 2000) {
    g.wb(FrameCount, static_cast<std::uint8_t>(g.rb(FrameCount) + 1));
    dropQueue(g);
    (g.*fn)();
    for (const auto& c : queued(g)) cmds.push_back(c);
    ++frames;
  }
  return frames;
}

TEST(TurnWaits, TurnStartWaitCountsOddFramesAndCyclesTheEraName) {
  struct Case {
    std::uint8_t timer, newStage;
    int frames;
  };
  for (const Case c : {Case{150, 1, 300}, Case{90, 0, 180}}) {
    Game g = flowRom().booted();
    g.wb(State, 3);
    g.wb(SubState, 5);
    g.wb(GameActive, c.newStage ? 0xFF : 0);
    g.levelInit();
    g.wb(Era, 2);
    g.wb(NewStage, c.newStage);
    g.wb(Timer, c.timer);
    g.wb(FrameCount, 0xFF);
    std::vector<std::pair<int, int>> cmds;
    EXPECT_EQ(runWait(g, &Game::play16af, cmds), c.frames);
    EXPECT_EQ(g.rb(NewStage), 0);
    EXPECT_EQ(g.rb(Timer), 42);
    // The last frame erases texts 9, 14 and 26.
    const std::vector<std::pair<int, int>> tail(cmds.end() - 3, cmds.end());
    EXPECT_EQ(tail, (std::vector<std::pair<int, int>>{{3, 9}, {3, 14}, {3, 26}}));
    int kind2 = 0, kind10 = 0, kind11 = 0;
    for (const auto& [k, n] : cmds) {
      if (n != 28) continue;  // era 2's name
      kind2 += k == 2;
      kind10 += k == 10;
      kind11 += k == 11;
    }
    if (c.newStage) {
      // Frames 0..299 of the counter: 19 frames with low nibble 0 before
      // the end, 19 with 5, 19 with 10 (the end frame, 299 = 0x2B, draws none).
      EXPECT_EQ(kind2, 19);
      EXPECT_EQ(kind10, 19);
      EXPECT_EQ(kind11, 19);
    } else {
      EXPECT_EQ(kind2 + kind10 + kind11, 0);
    }
  }
}

TEST(TurnWaits, LastWaitLasts42Frames) {
  Game g = flowRom().booted();
  g.wb(State, 3);
  g.wb(SubState, 6);
  g.wb(GameActive, 0xFF);
  g.levelInit();
  g.wb(Timer, 42);
  std::vector<std::pair<int, int>> cmds;
  EXPECT_EQ(runWait(g, &Game::play5694, cmds), 42);
  EXPECT_EQ(g.rb(SubState), 7);
}

}  // namespace
}  // namespace vantor::game
