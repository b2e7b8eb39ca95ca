// Collisions: box edges of every kind of test, the frame parities and era
// variants, and the kill chain's score entries and kill numbers.
#include <gtest/gtest.h>

#include "enemies/enemyfix.h"

namespace vantor::game {
namespace {

using namespace enemytest;

// Shot i flying at (y, x).
void shot(Game& g, std::uint8_t i, std::uint8_t y, std::uint8_t x) {
  const std::uint16_t s = static_cast<std::uint16_t>(cell::Shots + 16 * i);
  g.wb(s, 255);
  g.wb(s + 4, y);
  g.wb(s + 6, x);
}

TEST(PlayerVs, BoxEdgesByKind) {
  struct Case {
    const char* name;
    std::uint8_t k;  // record touched
    int dy, dx;
    bool hit;
  } cases[] = {
      {"plane on the player", 5, 0, 0, true},   {"plane at X +7", 5, 0, 7, true},
      {"plane at X +8", 5, 0, 8, false},        {"plane at X -7", 5, 0, -7, true},
      {"plane at X -8", 5, 0, -8, false},       {"plane at Y +8", 5, 8, 0, true},
      {"plane at Y +9", 5, 9, 0, false},        {"plane at Y -8", 5, -8, 0, true},
      {"plane at Y -9", 5, -9, 0, false},       {"bullet at X -5", 2, 0, -5, true},
      {"bullet at X -6", 2, 0, -6, false},      {"bullet at Y +5", 2, 5, 0, true},
      {"bullet at Y +6", 2, 6, 0, false},       {"mine at X +6", 13, 0, 6, true},
      {"mine at X +7", 13, 0, 7, false},        {"rescue at Y -8", 15, -8, 0, true},
      {"rescue at Y -9", 15, -9, 0, false},
  };
  for (const Case& c : cases) {
    Recorder r;
    Game g = inPlay(RomFixture(), &r);
    g.wb(cell::FrameCount, 2);  // even frame
    put(g, c.k, 255, static_cast<std::uint8_t>(120 + c.dy), static_cast<std::uint8_t>(132 + c.dx));
    g.collisions();
    EXPECT_EQ(g.rb(static_cast<std::uint16_t>(cell::Objects + 16 * c.k)) == 240, c.hit) << c.name;
  }
}

TEST(PlayerVs, WhatEachKindDoesOnAHit) {
  struct Case {
    const char* name;
    std::uint8_t k;
    bool playerHit;
    int kills;
  } cases[] = {
      {"bullet: player down, no score", 1, true, 0},
      {"plane: both down, scored", 7, true, 1},
      {"dropped object: both down, scored", 12, true, 1},
      {"rescue object: player flies on, no score", 15, false, 0},
  };
  for (const Case& c : cases) {
    Recorder r;
    Game g = inPlay(RomFixture(), &r);
    g.wb(cell::FrameCount, 2);
    put(g, c.k, 255, 120, 132);
    g.collisions();
    EXPECT_EQ(g.rb(cell::Objects) == 240, c.playerHit) << c.name;
    EXPECT_EQ(r.count(EventKill), c.kills) << c.name;
    EXPECT_EQ(static_cast<int>(scores(g).size()), c.kills) << c.name;
    EXPECT_EQ(r.count(EventHit), 0) << c.name;
  }
}

TEST(PlayerVs, TwoOverlappingEnemiesInOneFrameAndNothingAfter) {
  Recorder r;
  Game g = inPlay(RomFixture(), &r);
  g.wb(cell::FrameCount, 2);
  put(g, 6, 255, 121, 133);
  put(g, 8, 255, 119, 131);
  put(g, 13, 255, 120, 132);  // later call: the player is no longer flying
  g.collisions();
  EXPECT_EQ(g.rb(0xA860), 240);
  EXPECT_EQ(g.rb(0xA880), 240);
  EXPECT_EQ(g.rb(0xA8D0), 255);
  EXPECT_EQ(r.count(EventKill), 2);
}

TEST(PlayerVs, NothingWhileThePlayerIsNotFlying) {
  Game g = inPlay(RomFixture());
  g.wb(cell::Objects, 240);
  g.wb(cell::FrameCount, 2);
  put(g, 5, 255, 120, 132);
  g.collisions();
  EXPECT_EQ(g.rb(0xA850), 255);
}

TEST(PlayerVs, CursorWalksWithinThePage) {
  Game g = inPlay(RomFixture());
  g.wb(cell::Objects, 0);
  g.atRecord(1);
  g.playerVs(4, 5, 11, 2);
  EXPECT_EQ(g.ix, 0xA850);
  EXPECT_EQ(g.iy, 0xAA1A);
  g.ix = 0xA8F0;
  g.playerVs(2, 5, 11, 2);
  EXPECT_EQ(g.ix, 0xA810);  // past 0xA8FF the record address wraps in its page
}

TEST(ShotsVsRecords, ShootableAreaEdges) {
  struct Case {
    std::uint8_t y, x;
    bool hit;
  } cases[] = {{100, 16, false}, {100, 17, true}, {100, 247, true}, {100, 248, false},
               {0, 100, false},  {1, 100, true},  {239, 100, true}, {240, 100, false}};
  for (const Case& c : cases) {
    Recorder r;
    Game g = inPlay(RomFixture(), &r);
    g.wb(cell::FrameCount, 1);  // odd frame
    put(g, 9, 255, c.y, c.x);
    shot(g, 3, c.y, c.x);
    g.collisions();
    EXPECT_EQ(g.rb(0xA890) == 240, c.hit) << int(c.y) << "," << int(c.x);
    EXPECT_EQ(g.rb(0xAAB0) == 240, c.hit);
    EXPECT_EQ(r.count(EventHit), c.hit ? 1 : 0);
    EXPECT_EQ(r.count(EventKill), c.hit ? 1 : 0);
  }
}

TEST(ShotsVsRecords, BoxEdgesAndOneShotTwoTargets) {
  Recorder r;
  Game g = inPlay(RomFixture(), &r);
  g.wb(cell::FrameCount, 1);
  put(g, 5, 255, 100, 100);
  put(g, 6, 255, 107, 93);   // shot at (100, 100): -7 in both: hit
  put(g, 7, 255, 92, 100);   // +8 in Y: no hit
  shot(g, 0, 100, 100);
  g.collisions();
  EXPECT_EQ(g.rb(0xA850), 240);
  EXPECT_EQ(g.rb(0xA860), 240);
  EXPECT_EQ(g.rb(0xA870), 255);
  EXPECT_EQ(r.count(EventHit), 2);
}

TEST(Collisions, EraVariants) {
  struct Case {
    const char* name;
    std::uint8_t era, frame, k;
    bool shotHits;  // a shot on record k
  } cases[] = {
      {"odd frame: planes", 0, 1, 5, true},
      {"odd frame: bullets only in era 4", 0, 1, 2, false},
      {"era 4 odd frame: bullets can be shot", 4, 1, 2, true},
      {"even frame: second weapon", 2, 2, 12, true},
      {"even frame: planes are not shot", 2, 2, 5, false},
      {"era 1 even frame: records 12-14 only through the bomber", 1, 2, 13, false},
  };
  for (const Case& c : cases) {
    Game g = inPlay(RomFixture());
    g.wb(cell::Era, c.era);
    g.wb(cell::FrameCount, c.frame);
    g.wb(cell::Objects, 0);  // the player is out of the way
    put(g, c.k, 255, 60, 60);
    shot(g, 0, 60, 60);
    g.collisions();
    EXPECT_EQ(g.rb(static_cast<std::uint16_t>(cell::Objects + 16 * c.k)) == 240, c.shotHits)
        << c.name;
  }
}

TEST(ShotsVsBoss, SeveralShotsOneFrameOneHitLost) {
  Recorder r;
  Game g = inPlay(RomFixture(), &r);
  g.wb(cell::BossPhase, 255);
  g.wb(cell::BossHits, 7);
  g.wb(cell::FrameCount, 1);
  put(g, 10, 255, 100, 100);
  shot(g, 0, 100, 100);
  shot(g, 2, 123, 106);  // Y +23 and X +6 (eras 1-3 margin 6)
  shot(g, 4, 93, 94);    // Y -7 and X -6
  shot(g, 5, 124, 100);  // Y +24: misses
  g.wb(cell::Era, 2);
  g.collisions();
  EXPECT_EQ(g.rb(cell::Boss), 240);
  EXPECT_EQ(r.count(EventHit), 3);
  EXPECT_EQ(r.numbers(EventKill), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(scores(g), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(g.rb(0xAAD0), 255);
  g.stageBoss();
  EXPECT_EQ(g.rb(cell::BossHits), 6);
  EXPECT_EQ(g.rb(cell::Boss), 255);
}

// The boss's box by era, at each edge and one pixel past it: eras 1-3 reach
// 6 pixels either side in X, eras 0 and 4 reach 8; in Y every era reaches
// from 7 above to 23 below.
TEST(ShotsVsBoss, BoxEdgesByEra) {
  struct Case {
    int dy, dx;
    bool narrow, wide;  // hit in eras 1-3, hit in eras 0 and 4
  } cases[] = {
      {0, 6, true, true},    {0, 7, false, true},   {0, -6, true, true},   {0, -7, false, true},
      {0, 8, false, true},   {0, 9, false, false},  {0, -8, false, true},  {0, -9, false, false},
      {23, 0, true, true},   {24, 0, false, false}, {-7, 0, true, true},   {-8, 0, false, false},
  };
  for (std::uint8_t era = 0; era < 5; ++era) {
    for (const Case& c : cases) {
      Game g = inPlay(RomFixture());
      g.wb(cell::Era, era);
      g.wb(cell::BossPhase, 255);
      g.wb(cell::FrameCount, 1);
      put(g, 10, 255, 100, 100);
      shot(g, 0, static_cast<std::uint8_t>(100 + c.dy), static_cast<std::uint8_t>(100 + c.dx));
      g.collisions();
      const bool wide = era == 0 || era == 4;
      EXPECT_EQ(g.rb(cell::Boss) == 240, wide ? c.wide : c.narrow)
          << "era " << int(era) << " at Y " << c.dy << ", X " << c.dx;
    }
  }
}

TEST(ShotsVsBoss, WiderBoxInEras0And4) {
  for (std::uint8_t era : {0, 1, 4}) {
    Game g = inPlay(RomFixture());
    g.wb(cell::Era, era);
    g.wb(cell::BossPhase, 255);
    g.wb(cell::FrameCount, 1);
    put(g, 10, 255, 100, 100);
    shot(g, 0, 100, 108);
    g.collisions();
    EXPECT_EQ(g.rb(cell::Boss) == 240, era != 1) << "era " << int(era);
  }
}

TEST(Ramming, StageBossAndBomberAreDestroyedAtOnce) {
  Recorder r;
  Game g = inPlay(RomFixture(), &r);
  g.wb(cell::Era, 2);
  g.wb(cell::BossPhase, 255);
  g.wb(cell::BossHits, 7);
  g.wb(cell::FrameCount, 2);
  put(g, 10, 255, 100, 138);  // Y -20 of the player (-25..9), X +6
  g.collisions();
  EXPECT_EQ(g.rb(cell::Objects), 240);
  EXPECT_EQ(g.rb(cell::Boss), 240);
  EXPECT_EQ(g.rb(cell::BossHits), 0);
  EXPECT_EQ(r.numbers(EventKill), std::vector<int>{1});
  EXPECT_EQ(r.count(EventHit), 0);
  // X +7 misses in eras 1-3.
  Game h = inPlay(RomFixture());
  h.wb(cell::Era, 2);
  h.wb(cell::BossPhase, 255);
  h.wb(cell::FrameCount, 2);
  put(h, 10, 255, 100, 139);
  h.collisions();
  EXPECT_EQ(h.rb(cell::Boss), 255);
  // The bomber in era 1.
  Game b = inPlay(RomFixture());
  b.wb(cell::Era, 1);
  b.wb(cell::BomberHits, 3);
  b.wb(cell::FrameCount, 2);
  put(b, 12, 255, 96, 126);  // Y -24, X -6
  b.collisions();
  EXPECT_EQ(b.rb(cell::Weapons), 240);
  EXPECT_EQ(b.rb(cell::BomberHits), 0);
  EXPECT_EQ(b.rb(cell::Objects), 240);
}

TEST(KillChain, EntriesCycleAndNumbersGrow) {
  Recorder r;
  Game g = inPlay(RomFixture(), &r);
  // Nine kills, each 29 frames after the previous one.
  for (int k = 0; k < 9; ++k) {
    g.bonusSound();
    for (int t = 0; t < 29; ++t) g.hitTicker();
  }
  EXPECT_EQ(scores(g), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1}));
  EXPECT_EQ(r.numbers(EventKill), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // One more tick: the next kill comes 30 frames after the last and starts
  // over at entry 1; the count itself is cleared only a frame later.
  g.hitTicker();
  dropQueue(g);
  g.bonusSound();
  EXPECT_EQ(scores(g), std::vector<int>{1});
  EXPECT_EQ(r.numbers(EventKill).back(), 1);
  EXPECT_EQ(g.rb(cell::ChainCount), 8);
  // A window run out a frame earlier clears the count.
  for (int t = 0; t < 31; ++t) g.hitTicker();
  EXPECT_EQ(g.rb(cell::ChainCount), 0);
  EXPECT_EQ(g.rb(cell::ChainWindow), 0);
}

TEST(KillChain, NumberKeepsCountingPast255) {
  Recorder r;
  Game g = inPlay(RomFixture(), &r);
  g.wb(cell::ChainWindow, 5);
  g.wb(cell::ChainCount, 254);
  g.bonusSound();
  g.bonusSound();
  EXPECT_EQ(r.numbers(EventKill), (std::vector<int>{256, 1}));
  EXPECT_EQ(scores(g), (std::vector<int>{8, 1}));
}

}  // namespace
}  // namespace vantor::game
