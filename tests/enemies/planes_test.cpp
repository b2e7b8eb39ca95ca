// Enemy planes: turning, era-4 turn rates, launch, the dying sequence and
// the kill and formation counting of explosionTick.
#include <gtest/gtest.h>

#include "enemies/enemyfix.h"

namespace vantor::game {
namespace {

using namespace enemytest;

TEST(Steer, DeadBandAndOppositeHeading) {
  RomFixture f;
  f.set(rom::TurnRate.at, {2});  // era 0 turn rate
  struct Case {
    std::uint8_t target, heading, expect;
  } cases[] = {
      {103, 100, 102},  // three steps off: turns by 2, then sits one step off
      {102, 100, 102},  // +2 is outside the band -2..1
      {101, 100, 100},  // +1 inside the band
      {100, 100, 100},
      {98, 100, 100},   // -2 inside the band
      {97, 100, 98},    // -3 turns down
      {228, 100, 98},   // exactly opposite: -128 turns by -d
      {5, 250, 252},    // across the wrap: +11
      {250, 5, 3},      // across the wrap: -11
  };
  for (const Case& c : cases) {
    Game g = inPlay(f);
    g.atRecord(5);
    g.setX(1, c.target);
    g.setX(2, c.heading);
    g.steer();
    EXPECT_EQ(g.X(2), c.expect) << "target " << int(c.target) << " heading " << int(c.heading);
  }
  // The plane three steps off settles one step off its target.
  Game g = inPlay(f);
  g.atRecord(5);
  g.setX(1, 103);
  g.setX(2, 100);
  for (int i = 0; i < 5; ++i) g.steer();
  EXPECT_EQ(g.X(2), 102);
}

TEST(Steer, Era4TurnRateByBand) {
  RomFixture f;
  f.set(rom::TurnRate.at, {1, 0, 0, 0, 5});  // era 0 rate 1, era 4 rate 5
  struct Case {
    std::uint8_t y, x, turned;
  } cases[] = {
      {100, 30, 1}, {20, 30, 5},  {49, 30, 1},  {48, 30, 5},  {192, 30, 1},
      {193, 30, 5}, {20, 61, 1},  {20, 60, 5},  {20, 204, 1}, {20, 205, 5},
  };
  for (const Case& c : cases) {
    Game g = inPlay(f);
    g.wb(cell::Era, 4);
    put(g, 5, 255, c.y, c.x);
    g.setX(1, 50);
    g.setX(2, 10);
    g.stage4Move();
    EXPECT_EQ(g.X(2), 10 + c.turned) << "Y " << int(c.y) << " X " << int(c.x);
    EXPECT_EQ(g.rb(cell::Era), 4);
  }
}

TEST(EnemyPlane, LaunchDelayThenFormationMark) {
  Game g = inPlay(RomFixture());
  put(g, 6, 254, 50, 50);
  g.setX(14, 2);
  g.enemyPlane(0xA860, 0xAA1C);
  EXPECT_EQ(g.rb(0xA860), 254);
  EXPECT_EQ(g.rb(0xA860 + 14), 1);
  g.enemyPlane(0xA860, 0xAA1C);
  EXPECT_EQ(g.rb(0xA860), 255);
  EXPECT_EQ(g.rb(0xA860 + 14), 128);
}

TEST(EnemyPlane, LeavingTheScreenFreesTheRecord) {
  RomFixture f;
  f.word(rom::Vel59D7.at, 0xFF00);  // heading 64: X step -1 (entry 0), Y step 0 (entry 64)
  Game g = inPlay(f);
  put(g, 5, 255, 100, 6);
  g.setX(1, 64);
  g.setX(2, 64);
  g.enemyPlanes();
  EXPECT_EQ(g.rb(0xA850), 0);
  EXPECT_EQ(g.rb(0xAA1A), 0);
  EXPECT_EQ(g.rb(0xAA4B), 0);
}

// Each era flies through its own velocity table; era 4 alternates two
// tables every two frames, and a dying plane glides at the slow speed
// whatever the era.
TEST(EnemyPlane, FlightTableByEra) {
  RomFixture f;
  // Heading 0: the Y step is entry 0 of each table, the X step entry 192 (0).
  f.word(rom::Vel59D7.at, 0x0100).word(rom::Vel5E00.at, 0x0200).word(rom::Vel08FA.at, 0x0300).word(rom::Vel2E3E.at, 0x0400);
  struct Case {
    std::uint8_t era, frame, state, y;
  } cases[] = {
      {0, 1, 255, 101}, {1, 1, 255, 102}, {2, 1, 255, 101}, {3, 1, 255, 103},
      {4, 1, 255, 102},  // frame bit 1 clear: twice the slow table
      {4, 3, 255, 104},  // frame bit 1 set: the fast table once
      {1, 1, 50, 101},   {3, 1, 50, 101}, {4, 3, 50, 101},  // gliding wreck
  };
  for (const Case& c : cases) {
    Game g = inPlay(f);
    g.wb(cell::Era, c.era);
    g.wb(cell::FrameCount, c.frame);
    put(g, 5, c.state, 100, 100);
    g.enemyPlane(0xA850, 0xAA1A);
    EXPECT_EQ(g.rb(0xAA4B), c.y) << "era " << int(c.era) << " frame " << int(c.frame)
                                 << " state " << int(c.state);
    EXPECT_EQ(g.rb(0xAA1A), 100);
  }
}

TEST(EnemyPlane, Era2HoldsItsHeadingOneFrameInFour) {
  RomFixture f;
  f.set(rom::TurnRate.at, {0, 0, 4});
  Game g = inPlay(f);
  g.wb(cell::Era, 2);
  put(g, 7, 255, 60, 60);
  g.setX(1, 100);
  g.setX(2, 0);
  std::vector<int> headings;
  for (std::uint8_t frame = 0; frame < 8; ++frame) {
    g.wb(cell::FrameCount, frame);
    g.enemyPlane(0xA870, 0xAA1E);
    headings.push_back(g.rb(0xA872));
  }
  EXPECT_EQ(headings, (std::vector<int>{4, 8, 12, 12, 16, 20, 24, 24}));
}

TEST(EnemyPlanes, BossRecordsAreSkippedInTheBossPhase) {
  RomFixture f;
  f.word(rom::Vel59D7.at, 0x0100);  // heading 0: Y +1
  Game g = inPlay(f);
  put(g, 10, 255, 100, 100);
  g.enemyPlanes();
  EXPECT_EQ(g.rb(0xAA55), 101);
  g.wb(cell::BossPhase, 255);
  g.enemyPlanes();
  EXPECT_EQ(g.rb(0xAA55), 101);
}

// Runs a hit plane in record 5 frame by frame until it is free; returns
// the number of frames and the states after each.
std::vector<int> dyingStates(Game& g) {
  std::vector<int> states;
  for (int i = 0; i < 200 && g.rb(0xA850) != 0; ++i) {
    g.enemyPlane(0xA850, 0xAA1A);
    states.push_back(g.rb(0xA850));
    g.wb(cell::FrameCount, static_cast<std::uint8_t>(g.rb(cell::FrameCount) + 1));
  }
  return states;
}

TEST(EnemyDying, GlideFlashExplodeAndVanish) {
  RomFixture f;
  for (std::uint8_t i = 0; i < 16; ++i) f.set(rom::ExplodeCodes.at + i, {static_cast<std::uint8_t>(0xC0 + i)});
  Game g = inPlay(f);
  g.wb(cell::KillsLeft, 3);
  put(g, 5, 240, 80, 80);
  g.setY(0x30, 0xC5);
  g.wb(cell::FrameCount, 0x23);
  g.enemyPlane(0xA850, 0xAA1A);
  EXPECT_EQ(g.rb(0xA850), 59);
  EXPECT_EQ(g.rb(cell::KillsLeft), 2);
  g.enemyPlane(0xA850, 0xAA1A);  // frame 0x23: glides two counts, flashes
  EXPECT_EQ(g.rb(0xA850), 57);
  EXPECT_EQ(g.rb(0xAA4A), 0xC0 | 0x03);  // flip bits kept, colour = frame mod 16
  std::vector<int> s = dyingStates(g);
  // 14 glide frames in all (59 -> 31), then one count a frame to 10,
  // freed when the count reaches 9.
  ASSERT_EQ(s.size(), 13u + 21u + 1u);
  EXPECT_EQ(s[7], 41);
  EXPECT_EQ(s[11], 33);
  EXPECT_EQ(s[12], 31);
  EXPECT_EQ(s[13], 30);
  EXPECT_EQ(s[33], 10);
  EXPECT_EQ(s.back(), 0);
  EXPECT_EQ(g.rb(cell::KillsLeft), 2);  // counted once, at the hit
}

TEST(EnemyDying, ExplosionPicture) {
  RomFixture f;
  for (std::uint8_t i = 0; i < 16; ++i) f.set(rom::ExplodeCodes.at + i, {static_cast<std::uint8_t>(0xC0 + i)});
  Game g = inPlay(f);
  put(g, 5, 43, 80, 80);  // glides two counts to 41: first explosion frame
  g.enemyPlane(0xA850, 0xAA1A);
  EXPECT_EQ(g.rb(0xA850), 41);
  EXPECT_EQ(g.rb(0xAA1B), 0xC0 + 15);  // (41 / 2 - 5) mod 16 = 15
  EXPECT_EQ(g.rb(0xAA4A), 60);
  put(g, 5, 11, 80, 80);  // becomes 10: (5 - 5) = entry 0
  g.enemyPlane(0xA850, 0xAA1A);
  EXPECT_EQ(g.rb(0xAA1B), 0xC0);
}

TEST(EnemyDying, BossDestructionCountsAtSixty) {
  Game g = inPlay(RomFixture());
  g.wb(cell::KillsLeft, 5);
  put(g, 7, 63, 80, 80);
  for (int i = 0; i < 3; ++i) g.enemyPlane(0xA870, 0xAA1E);
  EXPECT_EQ(g.rb(0xA870), 60);
  EXPECT_EQ(g.rb(cell::KillsLeft), 5);
  g.enemyPlane(0xA870, 0xAA1E);
  EXPECT_EQ(g.rb(0xA870), 59);
  EXPECT_EQ(g.rb(cell::KillsLeft), 4);
  g.enemyPlane(0xA870, 0xAA1E);
  EXPECT_EQ(g.rb(cell::KillsLeft), 4);
}

TEST(ExplosionTick, KillsAndFormationCounting) {
  struct Case {
    const char* name;
    std::uint8_t kills, mark14, timer, left;
    std::uint8_t expectKills, expectLeft, expectMark;
  } cases[] = {
      {"last member completes", 4, 0x80, 100, 1, 3, 0, 0x80 + 5},
      {"member counted", 4, 0x80, 100, 3, 3, 2, 0},
      {"timer ran out", 4, 0x80, 0, 1, 3, 1, 0},
      {"single plane", 4, 0x00, 100, 1, 3, 1, 0},
      {"count already 0 wraps", 4, 0x80, 100, 0, 3, 255, 0},
      {"no kills needed", 0, 0x00, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    RomFixture f;
    f.set(rom::SndBoom1.at, {0x31}).set(rom::SndBoom2.at, {0x32});
    Game g = inPlay(f);
    g.wb(cell::KillsLeft, c.kills);
    g.wb(cell::FormationTimer, c.timer);
    g.wb(cell::FormationLeft, c.left);
    g.atRecord(5);
    g.setX(14, c.mark14);
    g.explosionTick();
    EXPECT_EQ(g.rb(cell::KillsLeft), c.expectKills) << c.name;
    EXPECT_EQ(g.rb(cell::FormationLeft), c.expectLeft) << c.name;
    EXPECT_EQ(g.rb(cell::FormationMark), c.expectMark) << c.name;
    EXPECT_EQ(sounds(g), (std::vector<int>{0x31, 0x32})) << c.name;
  }
}

TEST(EnemyDying, FormationBonusShownAndScoredOnce) {
  Game g = inPlay(RomFixture());
  g.wb(cell::FormationTimer, 100);
  g.wb(cell::FormationLeft, 1);
  put(g, 5, 240, 80, 80);
  g.setX(14, 0x80);
  std::vector<int> s = dyingStates(g);
  EXPECT_EQ(g.rb(cell::FormationMark), 0);
  EXPECT_EQ(scores(g), std::vector<int>{12});
  // The bonus picture holds each count for eight frames from 9 down to 1.
  EXPECT_GT(s.size(), 35u + 8u * 8u);
  EXPECT_LT(s.size(), 35u + 8u * 10u);
  EXPECT_EQ(g.rb(0xAA4B), 0);  // parked after clearObj
}

TEST(EnemyDying, OtherPlanesDoNotShowTheBonus) {
  Game g = inPlay(RomFixture());
  g.wb(cell::FormationMark, 0x80 + 6);  // record 6 completed the formation
  put(g, 5, 10, 80, 80);
  g.enemyPlane(0xA850, 0xAA1A);
  EXPECT_EQ(g.rb(0xA850), 0);
  EXPECT_EQ(g.rb(cell::FormationMark), 0x86);
  EXPECT_TRUE(scores(g).empty());
}

TEST(EnemySprites, PicturesByEra) {
  RomFixture f;
  for (std::uint8_t i = 0; i < 16; ++i) {
    f.set(rom::Codes01.at + i, {static_cast<std::uint8_t>(0x10 + i)});
    f.set(rom::Attrs01.at + i, {static_cast<std::uint8_t>(0x20 + i)});
    f.set(rom::Codes3.at + i, {static_cast<std::uint8_t>(0x30 + i)});
    f.set(rom::Attrs3.at + i, {static_cast<std::uint8_t>(0x40 + i)});
  }
  for (std::uint8_t j = 0; j < 64; ++j) f.set(rom::Frames2.at + j, {static_cast<std::uint8_t>(0x80 + j)});
  Game g = inPlay(f);
  g.atRecord(5);
  g.setX(2, 40);  // 16 directions: (40 + 8) / 16 = 3; 32 directions: 44 / 8 = 5
  g.wb(cell::FrameCount, 2);
  g.spriteStage0();
  EXPECT_EQ(g.Y(1), 0x13 + 8);
  EXPECT_EQ(g.Y(0x30), 0x23);
  g.spriteStage1();
  EXPECT_EQ(g.Y(1), 0x13 + 8 + 16);
  EXPECT_EQ(g.Y(0x30), 0x23 + 53);
  g.spriteStage2();
  EXPECT_EQ(g.Y(1), 0x80 + 10 + 8);
  EXPECT_EQ(g.Y(0x30), 0x80 + 11);
  g.wb(cell::FrameCount, 0);
  g.spriteStage3();
  EXPECT_EQ(g.Y(1), 0x33);
  EXPECT_EQ(g.Y(0x30), 0x43);
  g.setX(4, 12);
  g.wb(cell::FrameCount, 0x0C);  // (12 / 4) mod 4 = 3
  g.spriteStage4();
  EXPECT_EQ(g.Y(1), 4 * 12 + 3 - 44);
  EXPECT_EQ(g.Y(0x30), 97);
}

}  // namespace
}  // namespace vantor::game
