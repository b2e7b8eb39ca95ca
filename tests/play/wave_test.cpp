// Enemy spawning: the random generator, path choice and steps, single
// planes, formations, the era-4 refill, the turn-away order, the spawn
// schedule, chooseAim's timing and the lead points.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

constexpr std::uint16_t rec(int k) { return static_cast<std::uint16_t>(0xA800 + 16 * k); }
constexpr std::uint16_t spr(int k) { return static_cast<std::uint16_t>(0xAA10 + 2 * k); }

// Every path p starts at 0x4000 + 32 p and holds the aim codes 0x40 + i
// at step i; the start tables hold distinct positions.
RomFixture waveRom() {
  RomFixture f;
  for (int p = 0; p < 20; ++p) {
    f.word(static_cast<std::uint16_t>(rom::Paths.at + 2 * p), static_cast<std::uint16_t>(0x4000 + 32 * p));
    for (int i = 0; i < 32; ++i)
      f.set(static_cast<std::uint16_t>(0x4000 + 32 * p + i), {static_cast<std::uint8_t>(0x40 + i)});
  }
  for (int i = 0; i < 64; ++i) {
    f.set(static_cast<std::uint16_t>(rom::StartPoints.at + 4 * i),
          {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(100 + i),
           static_cast<std::uint8_t>(3 * i), 0});
  }
  for (int i = 0; i < 128; ++i) {
    f.set(static_cast<std::uint16_t>(rom::FormationPoints.at + 2 * i),
          {static_cast<std::uint8_t>(200 - i), static_cast<std::uint8_t>(i)});
  }
  f.set(rom::SndArrival.at, {0x55});  // formation arrival sound
  return f;
}

// A game in play with an all-zero random state, so that rand() returns
// the frame counter; paths come from the rotating counter.
Game inPlay(const RomFixture& f) {
  Game g = f.booted();
  for (int i = 0; i < 17; ++i) g.wb(0xAB30 + i, 0);
  g.wb(0xAD30, 0xFF);
  g.wb(0xA800, 255);
  g.wb(0xACC4, 0xFF);
  g.wb(0xACC1, 5);
  g.wb(0xAD02, 20);
  return g;
}

TEST(Random, LaggedXorSequence) {
  Game g = RomFixture().booted();
  for (int i = 0; i < 17; ++i) g.wb(0xAB30 + i, static_cast<std::uint8_t>(i + 1));
  g.wb(0xA980, 5);
  EXPECT_EQ(g.rand(), (7 ^ 16) + 5);
  EXPECT_EQ(g.rb(0xAB30), 7 ^ 16);
  EXPECT_EQ(g.rand(), (6 ^ 15) + 5);
  EXPECT_EQ(g.rb(0xAB40), 15);
  EXPECT_EQ(g.rb(0xAB31), 7 ^ 16);
  // Over a long run every stored value is s(n-7) XOR s(n-16), and the
  // result adds the frame counter modulo 256.
  std::vector<int> s;
  for (int i = 16; i >= 0; --i) s.push_back(g.rb(0xAB30 + i));  // oldest first
  for (int n = 0; n < 300; ++n) {
    g.wb(0xA980, static_cast<std::uint8_t>(3 * n));
    const std::uint8_t r = g.rand();
    const int x = s[s.size() - 7] ^ s[s.size() - 16];
    s.push_back(x);
    ASSERT_EQ(g.rb(0xAB30), x) << n;
    ASSERT_EQ(r, static_cast<std::uint8_t>(x + 3 * n)) << n;
  }
}

TEST(Random, AllZeroStateGivesTheFrameCounter) {
  Game g = RomFixture().booted();
  for (int i = 0; i < 17; ++i) g.wb(0xAB30 + i, 0);
  for (int fc : {0, 1, 0x42, 0xFF}) {
    g.wb(0xA980, static_cast<std::uint8_t>(fc));
    EXPECT_EQ(g.rand(), fc);
    EXPECT_EQ(g.rand(), fc);
  }
}

TEST(PickKind, RandomPathsAboveThresholdElseRotating) {
  struct Case {
    std::uint8_t r, threshold, counter, want, counterAfter;
  };
  const Case cases[] = {
      {0x10, 0x80, 0, 1, 1},   {0x10, 0x80, 3, 4, 4}, {0x10, 0x80, 4, 0, 0},  // 4 wraps to 0
      {0x10, 0x80, 255, 0, 0},                                                // 255 + 1
      {0x10, 0x80, 5, 0, 0},                           // any other value restarts
      {0x80, 0x80, 2, 5, 2},                           // at the threshold: 5 + (r mod 4)
      {0xFF, 0x80, 2, 8, 2},   {0x00, 0x00, 2, 5, 2},  // threshold 0: always random
  };
  for (const Case& c : cases) {
    Game g = inPlay(waveRom());
    g.wb(0xA980, c.r);
    g.wb(0xACC4, c.threshold);
    g.wb(0xA9CF, c.counter);
    EXPECT_EQ(g.pickKind(), c.want) << int(c.r) << " " << int(c.counter);
    EXPECT_EQ(g.rb(0xA9CF), c.counterAfter);
  }
}

TEST(SeqStep, ReadsThePathBackwardsAndStopsAtZero) {
  RomFixture f = waveRom();
  f.word(rom::Paths.at + 2 * 200, 0x5800);  // path 200: the table runs on without a byte limit
  f.set(0x5800 + 31, {0x99}).set(0x5800, {0x11});
  Game g = inPlay(f);
  g.atRecord(5);
  g.setX(10, 200);
  g.setX(9, 32);
  g.seqStep();
  EXPECT_EQ(g.X(9), 31);
  EXPECT_EQ(g.X(8), 0x99);
  g.setX(9, 1);
  g.seqStep();
  EXPECT_EQ(g.X(9), 0);
  EXPECT_EQ(g.X(8), 0x11);
  g.setX(8, 0x77);
  g.seqStep();  // path over: nothing changes
  EXPECT_EQ(g.X(9), 0);
  EXPECT_EQ(g.X(8), 0x77);
}

TEST(SpawnSingles, PlacementAgainstThePlayersHeading) {
  RomFixture f = waveRom();
  f.set(rom::SingleIndex.at + 63, {5});  // heading 0x10 / 4 + 3 - 8 wraps to index 63
  Game g = inPlay(f);
  g.wb(0xA802, 0x10);
  g.wb(0xA980, 3);
  g.wb(0xAD05, 0x30);
  g.spawnSingles(false);
  const std::uint16_t r = rec(11);  // the search starts at record 11
  EXPECT_EQ(g.rb(r), 255);
  EXPECT_EQ(g.rb(spr(11) + 0x31), 5);  // start record 5: Y 5, X 105
  EXPECT_EQ(g.rb(spr(11)), 105);
  EXPECT_EQ(g.rb(r + 1), 0x90);
  EXPECT_EQ(g.rb(r + 2), 0x90);
  EXPECT_EQ(g.rb(r + 10), 1);  // first rotating path
  EXPECT_EQ(g.rb(r + 9), 31);
  EXPECT_EQ(g.rb(r + 8), 0x40 + 31);  // path 1's last byte
  EXPECT_EQ(g.rb(r + 14), 0);
}

TEST(SpawnSingles, TimingRecordsAndCrowdCheck) {
  struct Case {
    std::uint8_t frame, killsLeft, count;
    std::vector<int> filled;  // records filled by repeated calls, in order
  };
  const Case cases[] = {
      {0x00, 20, 3, {11, 10, 9}},
      {0x30, 20, 7, {11, 10, 9, 8, 7, 6, 5}},
      {0x00, 0, 7, {9, 8, 7, 6, 5}},  // boss phase: 10 and 11 stay free
      {0x00, 20, 0, {}},              // a count of 0 searches nothing
      {0x01, 20, 5, {}},
      {0x29, 20, 5, {}},
  };
  for (const Case& c : cases) {
    Game g = inPlay(waveRom());
    g.wb(0xAD05, c.frame);
    g.wb(0xAD02, c.killsLeft);
    g.wb(0xACC1, c.count);
    std::vector<int> filled;
    for (int n = 0; n < 9; ++n) {
      g.spawnSingles(false);
      for (int k = 5; k <= 11; ++k) {
        if (g.rb(rec(k)) != 0 && std::find(filled.begin(), filled.end(), k) == filled.end())
          filled.push_back(k);
      }
    }
    EXPECT_EQ(filled, c.filled) << int(c.frame) << " " << int(c.killsLeft) << " " << int(c.count);
  }
  // Crowd check: two planes anywhere in 5-11 stop it, one does not.
  Game g = inPlay(waveRom());
  g.wb(0xAD05, 0);
  g.wb(rec(5), 254);
  g.wb(rec(10), 255);
  g.spawnSingles(true);
  EXPECT_EQ(g.rb(rec(11)), 0);
  g.wb(rec(5), 0);
  g.spawnSingles(true);
  EXPECT_EQ(g.rb(rec(11)), 255);
}

// Formation type t's pairs: member i at offset i with delay 4 i (the first
// member leaves at once).
RomFixture formationRom() {
  RomFixture f = waveRom();
  for (int t = 0; t < 16; ++t) {
    for (int i = 0; i < 8; ++i)
      f.set(static_cast<std::uint16_t>(rom::Formations.at + 16 * t + 2 * i),
            {static_cast<std::uint8_t>(i + t), static_cast<std::uint8_t>(4 * i)});
  }
  for (int d = 0; d < 16; ++d)
    f.set(static_cast<std::uint16_t>(rom::FormationBase.at + d), {static_cast<std::uint8_t>(10 * d)});
  return f;
}

TEST(SpawnSquadron, MembersTakePairsInOrder) {
  Game g = inPlay(formationRom());
  g.wb(0xAD04, 1);
  g.wb(0xA980, 0x21);  // rand bit 0 = 1: type 2 x 1 + 1 = 3
  g.wb(0xA802, 0x18);  // (0x18 + 8) / 16 = 2: base index 20
  g.wb(rec(5), 255);
  g.wb(rec(7), 254);
  g.spawnSquadron();
  EXPECT_EQ(g.rb(0xACC3), 3);
  // Records 6, 8, 9 take pairs 0, 1, 2: f = 2 (20 + 3 + i), Y 200 - f/2, X f/2.
  const int members[] = {6, 8, 9};
  for (int i = 0; i < 3; ++i) {
    const std::uint16_t r = rec(members[i]);
    EXPECT_EQ(g.rb(spr(members[i]) + 0x31), 200 - (23 + i)) << i;
    EXPECT_EQ(g.rb(spr(members[i])), 23 + i) << i;
    EXPECT_EQ(g.rb(r + 14), 4 * i);
    EXPECT_EQ(g.rb(r), i == 0 ? 255 : 254);  // delay 0 leaves at once
    EXPECT_EQ(g.rb(r + 1), 0x98);
    EXPECT_EQ(g.rb(r + 10), 9 + 1 + i);  // rotating paths 1, 2, 3 plus 9
    EXPECT_EQ(g.rb(r + 9), 31);
  }
  EXPECT_EQ(g.rb(rec(5) + 14), 0);  // occupied records untouched
  EXPECT_EQ(g.rb(0xA812), 228);
}

TEST(SpawnSquadron, BonusTargetAndArrivalSound) {
  struct Case {
    std::uint8_t count, killsLeft;
    std::vector<int> busy;
    std::uint8_t wantLeft;
    bool sound;
  };
  const Case cases[] = {
      {5, 20, {6, 8}, 5, false},  // three of five placed: the target stays 5, no sound
      {5, 20, {}, 5, true},       // five of five
      {3, 20, {}, 3, true},       // three asked, three placed
      {4, 20, {5}, 4, false},     // three of four
      {7, 20, {}, 7, true},       // seven placed
      {7, 0, {}, 5, true},        // boss phase: records 5-9 only
      {0, 20, {}, 0, true},       // nothing asked: 0 <= 0
  };
  for (const Case& c : cases) {
    Game g = inPlay(formationRom());
    g.wb(0xACC1, c.count);
    g.wb(0xAD02, c.killsLeft);
    for (int k : c.busy) g.wb(rec(k), 255);
    g.spawnSquadron();
    EXPECT_EQ(g.rb(0xA811), c.wantLeft) << int(c.count) << " " << c.busy.size();
    EXPECT_EQ(g.rb(0xAC43), c.sound ? 1 : 0) << int(c.count) << " " << c.busy.size();
    if (c.sound) {
      EXPECT_EQ(g.rb(0xAC44), 0x55);
    }
    if (c.killsLeft == 0) {
      EXPECT_EQ(g.rb(rec(10)), 0);
      EXPECT_EQ(g.rb(rec(11)), 0);
    }
  }
  Game g = inPlay(formationRom());
  g.wb(0xAD05, 0x01);  // only on frame 0 of the second
  g.spawnSquadron();
  EXPECT_EQ(g.rb(rec(5)), 0);
  EXPECT_EQ(g.rb(0xA812), 0);
}

TEST(SpawnStage4, FillsFreeRecordsAndCountsEveryRecord) {
  RomFixture f = waveRom();
  f.set(rom::Era4Paths.at, {10, 11, 12, 13, 14, 15, 16});
  Game g = inPlay(f);
  g.wb(0xAD04, 4);
  g.wb(0xA980, 0x07);  // rand & 0xFC = 4: start record 1
  g.wb(rec(6), 255);
  g.spawnStage4();
  const int paths[] = {10, -1, 12, 13, 14};
  for (int k = 5; k <= 9; ++k) {
    if (paths[k - 5] < 0) continue;
    const std::uint16_t r = rec(k);
    EXPECT_EQ(g.rb(r), 255);
    EXPECT_EQ(g.rb(r + 10), paths[k - 5]) << k;
    EXPECT_EQ(g.rb(r + 4), 1);
    EXPECT_EQ(g.rb(r + 1), 3);
    EXPECT_EQ(g.rb(r + 2), 3);
    EXPECT_EQ(g.rb(spr(k) + 0x31), 1);
    EXPECT_EQ(g.rb(spr(k)), 101);
  }
  EXPECT_EQ(g.rb(rec(6) + 10), 0);
  EXPECT_EQ(g.rb(rec(10)), 0);
  EXPECT_EQ(g.rb(0xA812), 228);
  // Boss present with 7 asked: five records, the paths start at entry 7 - 5.
  Game b = inPlay(f);
  b.wb(0xAD04, 4);
  b.wb(0xACC1, 7);
  b.wb(0xAD0D, 0xFF);
  b.spawnStage4();
  EXPECT_EQ(b.rb(rec(5) + 10), 12);
  EXPECT_EQ(b.rb(rec(9) + 10), 16);
  EXPECT_EQ(b.rb(rec(10)), 0);
}

TEST(SpawnReform, TurnAwayReachesEmptyRecordsFiveToNine) {
  Game g = inPlay(waveRom());
  g.wb(rec(6), 255);
  g.wb(rec(6) + 9, 12);
  g.wb(rec(10) + 8, 0x33);
  g.spawnReform();
  for (int k = 5; k <= 9; ++k) {
    EXPECT_EQ(g.rb(rec(k) + 8), 17);
    EXPECT_EQ(g.rb(rec(k) + 9), 0);
  }
  EXPECT_EQ(g.rb(rec(10) + 8), 0x33);
  // A plane placed afterwards takes its own path start.
  g.spawnSingles(false);
  EXPECT_EQ(g.rb(rec(11) + 9), 31);
}

TEST(Spawner, TenSecondSchedule) {
  struct Case {
    std::uint8_t era, seconds, frame, bossStatus;
    const char* what;  // "single", "reform", "formation", "stage4", "none"
  };
  const Case cases[] = {
      {0, 0x00, 0x00, 0, "single"}, {2, 0x16, 0x30, 0, "single"},    {1, 0x27, 0x00, 0, "reform"},
      {3, 0x38, 0x00, 0, "single"}, {0, 0x49, 0x00, 0, "formation"}, {0, 0x49, 0x30, 0, "none"},
      {4, 0x05, 0x11, 0, "stage4"}, {0, 0x00, 0x00, 254, "none"},    {4, 0x05, 0x11, 255, "none"},
      {0, 0x0A, 0x00, 0, "none"},
  };
  for (const Case& c : cases) {
    Game g = inPlay(formationRom());
    g.wb(0xAD04, c.era);
    g.wb(0xAD06, c.seconds);
    g.wb(0xAD05, c.frame);
    g.wb(0xACC6, c.bossStatus);
    g.spawner();
    std::string what = "none";
    if (g.rb(rec(5) + 8) == 17)
      what = "reform";
    else if (g.rb(rec(5)) != 0 && g.rb(rec(5) + 4) == 1)
      what = "stage4";
    else if (g.rb(0xA812) == 228)
      what = "formation";
    else if (g.rb(rec(11)) == 255)
      what = "single";
    EXPECT_EQ(what, c.what) << int(c.era) << " " << std::hex << int(c.seconds) << " "
                            << int(c.frame);
  }
}

TEST(ChooseAim, TimingOfPathStepsAndAimRing) {
  struct Case {
    std::uint8_t frame;
    int stepped;  // plane record stepped, 0 none
    bool ring;
  };
  const Case cases[] = {
      {0x00, 5, false}, {0x06, 11, false}, {0x07, 0, false}, {0x0F, 0, false},  {0x10, 0, false},
      {0x17, 0, true},  {0x27, 0, true},   {0x30, 5, false}, {0x36, 11, false}, {0x37, 0, false},
      {0x39, 0, false}, {0x3A, 0, false},  {0x47, 0, true},  {0x57, 0, true},   {0x53, 0, false},
  };
  for (const Case& c : cases) {
    Game g = inPlay(waveRom());
    for (int k = 5; k <= 11; ++k) {
      g.wb(rec(k), 255);
      g.wb(rec(k) + 9, 20);
      g.wb(rec(k) + 10, 2);
    }
    g.wb(0xAD05, c.frame);
    g.chooseAim();
    int stepped = 0;
    for (int k = 5; k <= 11; ++k) {
      if (g.rb(rec(k) + 9) != 20) stepped = k;
    }
    EXPECT_EQ(stepped, c.stepped) << std::hex << int(c.frame);
    EXPECT_EQ(g.rb(0xAC74) != 0, c.ring) << std::hex << int(c.frame);
  }
}

TEST(ChooseAim, AimCodes) {
  RomFixture f = waveRom();
  f.set(rom::OctantBases.at, {0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xD0, 0xF0});     // octant bases
  f.set(0x4040 + 5, {16}).set(0x4040 + 4, {17}).set(0x4040 + 3, {3});  // path 2 steps 5, 4, 3
  Game g = inPlay(f);
  g.wb(0xAC64, 120);  // point 0: the player
  g.wb(0xAC65, 132);
  g.wb(0xAC6A, 120);  // point 3: straight ahead in X of the plane
  g.wb(0xAC6B, 200);
  g.atRecord(5);
  g.wb(rec(5), 255);
  g.wb(rec(5) + 10, 2);
  g.wb(rec(5) + 9, 6);
  g.wb(rec(5) + 1, 0x44);
  g.setY(0x31, 120);
  g.setY(0, 100);
  g.wb(0xAD05, 0x00);
  g.chooseAim();  // code 16: keep the target
  EXPECT_EQ(g.rb(rec(5) + 8), 16);
  EXPECT_EQ(g.rb(rec(5) + 1), 0x44);
  g.chooseAim();  // code 17: away from the player, path over
  EXPECT_EQ(g.rb(rec(5) + 1), static_cast<std::uint8_t>(0x10 - 128));  // player at +X: octant 0
  EXPECT_EQ(g.rb(rec(5) + 8), 16);
  EXPECT_EQ(g.rb(rec(5) + 9), 0);
  g.wb(rec(5) + 9, 4);
  g.wb(rec(5) + 1, 0x44);
  g.chooseAim();  // code 3: toward aim point 3
  EXPECT_EQ(g.rb(rec(5) + 8), 3);
  EXPECT_EQ(g.rb(rec(5) + 1), 0x10);
  // Records 10-11 are stepped in the boss phase too; a waiting plane is not.
  g.wb(0xAD0D, 0xFF);
  g.wb(rec(10), 255);
  g.wb(rec(10) + 9, 3);
  g.wb(0xAD05, 0x35);
  g.chooseAim();
  EXPECT_EQ(g.rb(rec(10) + 9), 2);
  g.wb(rec(6), 254);
  g.wb(rec(6) + 9, 3);
  g.wb(0xAD05, 0x01);
  g.chooseAim();
  EXPECT_EQ(g.rb(rec(6) + 9), 3);
}

TEST(AimRing, LeadPointsFromTheHeading) {
  RomFixture f;
  f.word(rom::Vel5E00.at + 2 * 64, 0x0320);   // u: Y step a quarter turn on
  f.word(rom::Vel5E00.at + 2 * 0, 0xFF00);    // w and v
  f.word(rom::Vel5E00.at + 2 * 192, 0x0100);  // z
  Game g = f.booted();
  for (int i = 0; i < 16; ++i) g.wb(0xAC74 + i, 128);
  g.wb(0xA802, 0);
  g.aimRing();
  const int want[6][2] = {{170, 116}, {220, 100}, {70, 148}, {20, 164}, {104, 148}, {88, 164}};
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(g.rb(0xAC74 + 2 * n), want[n][0]) << n + 8;
    EXPECT_EQ(g.rb(0xAC75 + 2 * n), want[n][1]) << n + 8;
  }
  EXPECT_EQ(g.rb(0xAC80), 128);  // points 14 and 15 keep their value
  EXPECT_EQ(g.rb(0xAC83), 128);
}

// The spawners fill plane records only: a count above seven (damaged
// difficulty data) still leaves the bullet records 1-4 and record 12 on.
TEST(PlaneWalks, StayWithinRecordsFiveToEleven) {
  RomFixture f = formationRom();
  f.set(rom::Era4Paths.at, {20, 21, 22, 23, 24, 25, 26, 27, 28});
  for (std::uint8_t count : {8, 9, 255}) {
    // Singles: with 5-11 busy the search ends at record 5.
    Game s = inPlay(f);
    s.wb(0xACC1, count);
    s.wb(0xAD05, 0x00);
    for (int k = 5; k <= 11; ++k) s.wb(rec(k), 255);
    s.spawnSingles(false);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(s.rb(rec(k)), 0) << int(count) << " single " << k;
    // A formation places seven members, with the sound, and no more.
    Game m = inPlay(f);
    m.wb(0xACC1, count);
    m.spawnSquadron();
    for (int k = 5; k <= 11; ++k) EXPECT_NE(m.rb(rec(k)), 0) << int(count) << " member " << k;
    EXPECT_EQ(m.rb(rec(12)), 0) << int(count);
    EXPECT_EQ(m.rb(rec(12) + 10), 0) << int(count);
    EXPECT_EQ(m.rb(0xA811), 7);
    EXPECT_EQ(m.rb(0xAC43), 1);
    // Era 4: seven records, paths from entry count - count onward.
    Game r = inPlay(f);
    r.wb(0xAD04, 4);
    r.wb(0xACC1, count);
    r.spawnStage4();
    for (int k = 5; k <= 11; ++k) {
      EXPECT_EQ(r.rb(rec(k)), 255) << int(count) << " era 4 " << k;
      EXPECT_EQ(r.rb(rec(k) + 10), 20 + (k - 5)) << int(count) << " era 4 " << k;
    }
    EXPECT_EQ(r.rb(rec(12)), 0) << int(count);
    EXPECT_EQ(r.rb(rec(12) + 4), 0) << int(count);
  }
}

// A generator state whose next two results differ in the bits the
// spawners use.
Game mixedRandom(const RomFixture& f) {
  Game g = inPlay(f);
  for (int i = 0; i < 17; ++i) g.wb(0xAB30 + i, static_cast<std::uint8_t>(0x3B * i + 0x11));
  g.wb(0xA980, 0x20);
  return g;
}

TEST(SpawnSingles, PlacementTakesTheFirstRandomValueAndThePathTheSecond) {
  RomFixture f = waveRom();
  for (int i = 0; i < 64; ++i) f.set(static_cast<std::uint16_t>(rom::SingleIndex.at + i), {static_cast<std::uint8_t>(i)});
  Game g = mixedRandom(f);
  g.wb(0xACC4, 0);  // every path random: 5 + (r mod 4)
  g.wb(0xA802, 0x40);
  g.wb(0xAD05, 0x00);
  Game oracle = g;
  const std::uint8_t r1 = oracle.rand();
  const std::uint8_t r2 = oracle.rand();
  ASSERT_NE(r1 & 0x0F, r2 & 0x0F);
  ASSERT_NE(r1 & 3, r2 & 3);
  g.spawnSingles(false);
  EXPECT_EQ(g.rb(spr(11) + 0x31), (0x40 / 4 + (r1 & 0x0F) - 8) & 0x3F);  // start record i: Y i
  EXPECT_EQ(g.rb(rec(11) + 10), 5 + (r2 & 3));
}

TEST(SpawnStage4, OccupiedRecordsTakeNoRandomValue) {
  RomFixture f = waveRom();
  Game g = mixedRandom(f);
  g.wb(0xAD04, 4);
  g.wb(rec(5), 255);
  g.wb(rec(6), 255);
  Game oracle = g;
  const std::uint8_t r1 = oracle.rand();
  const std::uint8_t r2 = oracle.rand();
  ASSERT_NE(r1 & 0xFC, r2 & 0xFC);
  g.spawnStage4();
  EXPECT_EQ(g.rb(spr(7) + 0x31), (r1 & 0xFC) / 4);  // start record p / 4: Y p / 4
  EXPECT_EQ(g.rb(spr(8) + 0x31), (r2 & 0xFC) / 4);
  EXPECT_EQ(g.rb(spr(5) + 0x31), 0);
}

}  // namespace
}  // namespace vantor::game
