// The stage boss (call, entry, flight, shooting, destruction of everything,
// explosion and score), the era-1 bomber with its bullet, and the warning
// sound.
#include <gtest/gtest.h>

#include <string>

#include "enemies/enemyfix.h"

namespace vantor::game {
namespace {

using namespace enemytest;

// Frame 13 passes as well as 5, since both leave 5 modulo 8. The rows after the first break one
// condition each, so a failing row names the condition stageBoss() no longer checks.
TEST(StageBoss, CalledOnFrame5Mod8OnceNoKillsAreNeededAndItsRecordsAreFree) {
  struct Case {
    const char* name;
    std::uint8_t frame, kills, rec10, rec11;
    bool called;
  } cases[] = {
      {"all conditions", 13, 0, 0, 0, true},    {"wrong frame", 12, 0, 0, 0, false},
      {"kills still needed", 5, 1, 0, 0, false}, {"plane in record 11", 5, 0, 0, 59, false},
      {"plane in record 10", 5, 0, 255, 0, false},
  };
  // Phase 255 marks a boss that has been called but need not be on screen yet. The call also loads
  // its 7 hits and the entry delay of 95.
  for (const Case& c : cases) {
    Game g = inPlay(RomFixture());
    g.wb(cell::FrameCount, c.frame);
    g.wb(cell::KillsLeft, c.kills);
    g.wb(0xA8A0, c.rec10);
    g.wb(0xA8B0, c.rec11);
    g.stageBoss();
    EXPECT_EQ(g.rb(cell::BossPhase) == 255, c.called) << c.name;
    if (!c.called) continue;
    EXPECT_EQ(g.rb(cell::BossHits), 7);
    EXPECT_EQ(g.rb(0xA8AE), 95);  // entry delay, still whole at the end of the frame
  }
  // Status 255 is what the end of the boss's explosion leaves behind. It must block a second call
  // in the stage even on the right frame.
  Game g = inPlay(RomFixture());
  g.wb(cell::FrameCount, 5);
  g.wb(cell::BossStatus, 255);
  g.stageBoss();
  EXPECT_EQ(g.rb(cell::BossPhase), 0);
}

// A boss called and brought to the moment of entry.
Game enteringBoss(const RomFixture& f, std::uint8_t era) {
  // The first stageBoss() makes the call and sets the delay to 95, and the next 95 calls count it
  // down to 0 with the boss still absent. The caller's next stageBoss() performs the entry, so
  // cells that steer the entry, such as the player's heading, can still be set after this returns.
  Game g = inPlay(f);
  g.wb(cell::Era, era);
  g.wb(cell::FrameCount, 5);
  g.stageBoss();
  for (int i = 0; i < 95; ++i) g.stageBoss();
  return g;
}

// The entry table is filled with k + 1 at index k, so the coordinates read back reveal which index
// was used: 29 means index 28 and 30 means index 29.
TEST(StageBoss, EntersAfterTheDelayAtTheHeadingsPoint) {
  RomFixture f;
  for (std::uint8_t k = 0; k < 128; ++k) f.set(rom::EntryPoints.at + k, {static_cast<std::uint8_t>(k + 1)});
  // Velocity tables hold two bytes per heading. The Y step is read at the heading and the X step
  // at heading + 192 modulo 256, which is why entries 0 and 192 are filled for heading 0.
  f.word(rom::Vel5E00.at + 2 * 0, 0x0180).word(rom::Vel5E00.at + 2 * 192, 0xFF40);  // era-2 table, heading 0
  Game g = enteringBoss(f, 2);
  EXPECT_EQ(g.rb(cell::Boss), 0);
  EXPECT_EQ(g.rb(0xA8AE), 0);
  g.wb(cell::PlayerHeading, 100);  // h - 64 = 36: heading 0
  g.wb(cell::FrameCount, 8);       // bit 3 set: h + 16 = 116, /4 = 29, even 28
  g.stageBoss();
  EXPECT_EQ(g.rb(cell::Boss), 255);
  EXPECT_EQ(g.rb(0xAA55), 29);  // Y = byte at 0x3C84 + 28
  EXPECT_EQ(g.rb(0xAA24), 30);  // X = byte at 0x3C85 + 28
  EXPECT_EQ(g.rb(0xA8A2), 0);
  EXPECT_EQ(g.rb(0xA8AC), 0x01);
  EXPECT_EQ(g.rb(0xA8AD), 0x80);
  EXPECT_EQ(g.rb(0xA8BC), 0xFF);
  EXPECT_EQ(g.rb(0xA8BD), 0x40);
  EXPECT_EQ(g.rb(cell::BossHits), 7);
  EXPECT_EQ(sounds(g), std::vector<int>{14});  // era + 12
}

// A boss that flies off the screen goes back to the entry delay and returns with its remaining
// hits, raised to 5 when fewer are left. The rows cover both sides of that limit: 0 and 1 become
// 5, while 6 and 7 stay.
TEST(StageBoss, ReentersWithAtLeastFiveHits) {
  struct Case {
    std::uint8_t left, after;
  } cases[] = {{1, 5}, {0, 5}, {5, 5}, {6, 6}, {7, 7}};
  for (const Case& c : cases) {
    RomFixture f;
    Game g = inPlay(f);
    g.wb(cell::Era, 1);
    g.wb(cell::BossPhase, 255);
    g.wb(cell::BossHits, c.left);
    put(g, 10, 255, 239, 100);  // heading 128, Y velocity +1: at 240, Y + 16 wraps below 3
    g.setX(2, 128);
    g.setX(12, 0x01);
    g.setX(13, 0x00);
    g.stageBoss();
    ASSERT_EQ(g.rb(cell::Boss), 0) << "left the screen";
    EXPECT_EQ(g.rb(0xA8AE), 95);
    // 95 calls run the delay down and the 96th makes the entry, the same count as for a first
    // entry.
    for (int i = 0; i < 96; ++i) g.stageBoss();
    EXPECT_EQ(g.rb(cell::Boss), 255);
    EXPECT_EQ(g.rb(cell::BossHits), c.after) << "hits left " << int(c.left);
  }
}

// The entry velocity comes from the era's table: Y step into +12/+13 of
// record 10, X step into +12/+13 of record 11, integer part first.
TEST(StageBoss, EntrySpeedByEra) {
  RomFixture f;
  // Five eras share four tables: eras 1 and 2 both use the second one, so their expected speeds
  // are equal.
  const std::uint16_t tables[] = {rom::Vel59D7.at, rom::Vel5E00.at, rom::Vel2E3E.at, rom::Vel08FA.at};
  // The words differ from table to table, so a wrong table shows up in the result. The two bytes
  // of an X word also differ, so 0xF012 read in the wrong byte order would fail.
  for (std::uint16_t i = 0; i < 4; ++i) {
    f.word(tables[i], static_cast<std::uint16_t>(0x0101 * (i + 1)));             // heading 0: Y
    f.word(static_cast<std::uint16_t>(tables[i] + 2 * 192), static_cast<std::uint16_t>(0xF010 + i));  // X
  }
  struct Case {
    std::uint8_t era;
    std::uint16_t y, x;
  } cases[] = {{0, 0x0101, 0xF010}, {1, 0x0202, 0xF011}, {2, 0x0202, 0xF011},
               {3, 0x0303, 0xF012}, {4, 0x0404, 0xF013}};
  for (const Case& c : cases) {
    Game g = enteringBoss(f, c.era);
    g.wb(cell::PlayerHeading, 100);  // boss heading 0
    g.stageBoss();
    ASSERT_EQ(g.rb(cell::Boss), 255) << "era " << int(c.era);
    EXPECT_EQ(g.rb(0xA8AC), c.y >> 8) << "era " << int(c.era);
    EXPECT_EQ(g.rb(0xA8AD), c.y & 0xFF) << "era " << int(c.era);
    EXPECT_EQ(g.rb(0xA8BC), c.x >> 8) << "era " << int(c.era);
    EXPECT_EQ(g.rb(0xA8BD), c.x & 0xFF) << "era " << int(c.era);
  }
}

// In flight the boss adds its velocity and the scroll to its 8.8
// position; the second sprite follows 16 pixels below at the same X.
TEST(StageBoss, FlightMovesBothSprites) {
  Game g = inPlay(RomFixture());
  g.wb(cell::BossPhase, 255);
  g.wb(cell::BossHits, 7);
  // A running cooldown holds back the boss's shot, leaving movement as the thing under test.
  g.wb(cell::BulletCooldown, 9);
  put(g, 10, 255, 100, 100);
  // A Y step of 0x0180 is 1.5 pixels. With position and scroll the sum is 0x6400 + 0x0180 + 0x0040
  // = 0x65C0, giving pixel 101 and fraction 0xC0. For X, 0x6400 - 0x0100 - 0x0040 = 0x62C0 gives
  // 98 and 0xC0.
  g.setX(12, 0x01);
  g.setX(13, 0x80);
  g.wb(0xA8BC, 0xFF);
  g.wb(0xA8BD, 0x00);
  g.ww(cell::ScrollY, 0x0040);
  g.ww(cell::ScrollX, 0xFFC0);
  g.stageBoss();
  EXPECT_EQ(g.rb(0xAA55), 101);  // 100 + 1.5 + 0.25
  EXPECT_EQ(g.rb(0xA8A3), 0xC0);
  EXPECT_EQ(g.rb(0xAA24), 98);   // 100 - 1 - 0.25
  EXPECT_EQ(g.rb(0xA8A5), 0xC0);
  EXPECT_EQ(g.rb(0xAA57), 117);
  EXPECT_EQ(g.rb(0xAA26), 98);
}

// The band of Y that counts as gone depends on the heading: 240 to 242 for 128 and 237 to 239 for
// 0. Just past the band the boss is present again, as a boss entering there must not be removed at
// once. The X rows bracket the wrap: 254 and 1 are gone, 253 and 2 are not.
TEST(BossGone, EdgesByHeading) {
  struct Case {
    std::uint8_t heading, y, x;
    bool gone;
  } cases[] = {
      {128, 240, 100, true}, {128, 242, 100, true}, {128, 239, 100, false}, {128, 243, 100, false},
      {0, 237, 100, true},   {0, 239, 100, true},   {0, 236, 100, false},   {0, 240, 100, false},
      {0, 100, 1, true},     {0, 100, 2, false},    {0, 100, 253, false},   {0, 100, 254, true},
  };
  for (const Case& c : cases) {
    Game g = inPlay(RomFixture());
    put(g, 10, 255, c.y, c.x);
    g.setX(2, c.heading);
    EXPECT_EQ(g.bossGone(), c.gone) << int(c.heading) << " " << int(c.y) << " " << int(c.x);
  }
}

// A sprite may fire from X 32 to 247 and Y 16 to 239, both ends included, and the rows test the
// last value inside and the first outside each limit. The final row is well within the screen but
// too close to the player.
TEST(BossShoot, NoFireFromEdgeSprites) {
  struct Case {
    std::uint8_t y, x;
    bool fires;
  } cases[] = {{100, 31, false}, {100, 32, true},  {100, 247, true}, {100, 248, false},
               {15, 100, false}, {16, 100, true},  {239, 100, true}, {240, 100, false},
               {120, 132, false}};  // inside the near box
  for (const Case& c : cases) {
    RomFixture f;
    f.set(rom::SndBullet.at, {0x41});
    Game g = inPlay(f);
    g.wb(cell::NearBox, 20);
    put(g, 10, 255, c.y, c.x);
    g.setY(2, 0);  // the second sprite parked at X 0: never usable
    g.setY(0x33, 0);
    g.bossShoot();
    // Record 3 at 0xA830 takes the first shot, so its state byte tells whether the boss fired.
    EXPECT_EQ(g.rb(0xA830) == 255, c.fires) << int(c.y) << "," << int(c.x);
  }
}

// The sprite sits on the lead point, so both differences are 0 and the first Diagonals entry, 100,
// is the aim. The first shot adds 24 and the second subtracts 24. X steps are read 192 further on:
// 124 + 192 wraps to 60, and 76 + 192 wraps to 12.
TEST(BossShoot, PairsAlternateSidesIntoRecords3And4) {
  RomFixture f;
  f.set(rom::Diagonals.at, {100});  // aim from the sprite on its far lead point
  f.word(rom::Vel5C00.at + 2 * 124, 0x0100).word(rom::Vel5C00.at + 2 * 60, 0x0200);  // 100 + 24
  f.word(rom::Vel5C00.at + 2 * 76, 0x0300).word(rom::Vel5C00.at + 2 * 12, 0x0400);   // 100 - 24
  Game g = inPlay(f);
  g.wb(cell::Era, 2);
  g.wb(cell::BulletReload, 9);
  put(g, 10, 255, 60, 60);
  // Offsets from iy, which is 0xAA24 for record 10: 2 is the second sprite's X (0xAA26) and 0x33
  // its Y (0xAA57).
  g.setY(2, 60);
  g.setY(0x33, 76);
  g.wb(cell::AimFarX - 1, 60);
  g.wb(cell::AimFarX, 60);
  g.bossShoot();
  EXPECT_EQ(g.rb(0xA830), 255);
  EXPECT_EQ(g.rb(0xA832), 124);  // heading g in +2
  // Twice the table's words: 0x0100 becomes 0x0200 and 0x0200 becomes 0x0400.
  EXPECT_EQ(g.rw(0xA83A), 0x0200);
  EXPECT_EQ(g.rw(0xA83C), 0x0400);
  EXPECT_EQ(g.rb(0xA840), 0);    // one bullet per frame
  EXPECT_EQ(g.rb(cell::BulletCooldown), 9);
  // The shot is written to another record, but ix and iy must be back on record 10 afterwards, or
  // code that goes on with the boss would work on the bullet.
  EXPECT_EQ(g.ix, 0xA8A0);
  EXPECT_EQ(g.iy, 0xAA24);
  g.bossShoot();
  EXPECT_EQ(g.rb(0xA840), 0);    // cooldown running
  // Clearing the cooldown by hand allows the second shot of the pair without waiting for the 9
  // loaded above.
  g.wb(cell::BulletCooldown, 0);
  g.bossShoot();
  EXPECT_EQ(g.rb(0xA840), 255);
  EXPECT_EQ(g.rb(0xA842), 76);
  EXPECT_EQ(g.rb(cell::BossShots), 2);
  g.wb(cell::BulletCooldown, 0);
  // With both bullet records taken the call fires nothing and leaves the shot counter at 2, so the
  // choice of side for the next shot does not change.
  g.wb(cell::BulletReload, 0);
  g.bossShoot();  // records 3 and 4 both busy
  EXPECT_EQ(g.rb(cell::BossShots), 2);
}

// Boss bullets fly at twice the slow table in eras 0-1 and twice the
// bullet table from era 2 on.
TEST(BossShoot, BulletSpeedByEra) {
  RomFixture f;
  f.set(rom::Diagonals.at, {100});  // +24: heading 124
  // Entries 124 and 60 suffice, because the first shot of a fresh game goes to the +24 side. The
  // two tables hold different words, so the doubled result names its source: 0x0011 gives 0x22 and
  // 0x0033 gives 0x66.
  f.word(rom::Vel59D7.at + 2 * 124, 0x0011).word(rom::Vel59D7.at + 2 * 60, 0x0022);
  f.word(rom::Vel5C00.at + 2 * 124, 0x0033).word(rom::Vel5C00.at + 2 * 60, 0x0044);
  struct Case {
    std::uint8_t era;
    std::uint16_t y, x;
  } cases[] = {{0, 0x22, 0x44}, {1, 0x22, 0x44}, {2, 0x66, 0x88}, {4, 0x66, 0x88}};
  for (const Case& c : cases) {
    Game g = inPlay(f);
    g.wb(cell::Era, c.era);
    put(g, 10, 255, 60, 60);
    g.setY(2, 60);
    g.setY(0x33, 76);
    g.wb(cell::AimFarX - 1, 60);
    g.wb(cell::AimFarX, 60);
    g.bossShoot();
    ASSERT_EQ(g.rb(0xA830), 255) << "era " << int(c.era);
    EXPECT_EQ(g.rw(0xA83A), c.y) << "era " << int(c.era);
    EXPECT_EQ(g.rw(0xA83C), c.x) << "era " << int(c.era);
  }
}

// While the boss explodes it drifts with the world; near the bottom band
// (Y 237-239) or outside X 32..247 both sprites are hidden, otherwise the
// second sprite follows. Above 180 the explosion codes run.
TEST(BossExplode, EdgesAndPictures) {
  RomFixture f;
  // Entry i holds 0x60 + 2 * i, and the first sprite shows the entry plus 1. State 200 picks index
  // 1, hence 0x63 and 0x62.
  for (std::uint8_t i = 0; i < 8; ++i) f.set(rom::BossBurst.at + i, {static_cast<std::uint8_t>(0x60 + 2 * i)});
  struct Case {
    std::uint8_t state, y, x;
    bool follows;  // the second sprite takes the boss's X
    std::uint8_t code1, code2;
  } cases[] = {
      {170, 238, 100, false, 255, 255},  {170, 237, 100, false, 255, 255},
      {170, 239, 100, false, 255, 255},  {170, 236, 100, true, 0x11, 0x12},
      {170, 240, 100, true, 0x11, 0x12}, {170, 100, 31, false, 255, 255},
      {170, 100, 32, true, 0x11, 0x12},  {170, 100, 247, true, 0x11, 0x12},
      {170, 100, 248, false, 255, 255},
      {200, 100, 100, true, 0x63, 0x62},  // ((200 + 4) / 8) mod 8 = 1
      {181, 100, 100, true, 0x6F, 0x6E},  // 185 / 8 = 23, mod 8 = 7
  };
  for (const Case& c : cases) {
    Game g = inPlay(f);
    g.wb(cell::BossPhase, 255);
    g.wb(cell::BossHits, 0);
    put(g, 10, c.state, c.y, c.x);
    // The seeds show what was left alone: codes 0x11 and 0x12 survive at state 170, where no
    // explosion code is chosen, and 0x77 survives in a second sprite that was not moved.
    g.setY(1, 0x11);
    g.setY(3, 0x12);
    g.setY(2, 0x77);
    g.setY(0x33, 0x77);
    g.stageBoss();
    const std::string at = std::to_string(c.state) + " at " + std::to_string(c.y) + "," +
                           std::to_string(c.x);
    EXPECT_EQ(g.rb(cell::Boss), c.state - 1) << at;
    EXPECT_EQ(g.rb(0xAA25), c.code1) << at;
    EXPECT_EQ(g.rb(0xAA27), c.code2) << at;
    // The second sprite's Y is skipped in the bottom band but still follows when the boss is
    // outside the X limits. At 100,31 it becomes 116 while its X keeps the seed.
    if (c.y < 237 || c.y > 239) {
      EXPECT_EQ(g.rb(0xAA57), static_cast<std::uint8_t>(c.y + 16)) << at;
    } else {
      EXPECT_EQ(g.rb(0xAA57), 0x77) << at;
    }
    EXPECT_EQ(g.rb(0xAA26), c.follows ? c.x : 0x77) << at;
  }
}

// An era has 16 picture codes. Within them the damage level adds 4 per step, frame counter 2 adds
// 2, and the heading decides which sprite gets the higher code of the pair.
TEST(BossPicture, DamageLevelsAndEra4Flicker) {
  RomFixture f;
  for (std::uint8_t i = 0; i < 16; ++i) f.set(rom::BossCodes.at + 16 * 3 + i, {static_cast<std::uint8_t>(0x60 + i)});
  f.set(rom::BossAttrs.at + 3, {0x9A});
  Game g = inPlay(f);
  g.wb(cell::Era, 3);
  g.atRecord(10);
  g.setX(2, 0);  // bit 7 of 0 - 64 set: first sprite e, second d, attribute f
  g.wb(cell::BossHits, 3);  // damage level 2
  g.wb(cell::FrameCount, 2);
  g.bossPicture();
  EXPECT_EQ(g.Y(1), 0x60 + 8 + 2 + 1);
  EXPECT_EQ(g.Y(3), 0x60 + 8 + 2);
  EXPECT_EQ(g.Y(0x30), 0x9A);
  // At 128 - 64 = 64 bit 7 is clear, so the order of the two codes swaps and the attribute loses
  // its bit 7: 0x9A becomes 0x1A. Seven hits left is damage level 0, which uses the start of the
  // era's codes.
  g.setX(2, 128);
  g.wb(cell::BossHits, 7);
  g.wb(cell::FrameCount, 0);
  g.bossPicture();
  EXPECT_EQ(g.Y(1), 0x60);
  EXPECT_EQ(g.Y(3), 0x61);
  EXPECT_EQ(g.Y(0x32), 0x1A);
  // Era 4 with 2 hits left: 112 while the counter runs to 5, then 128 and
  // three frames of 81, restarting at 0 after 131.
  Game h = inPlay(f);
  h.wb(cell::Era, 4);
  h.wb(cell::BossHits, 2);
  h.atRecord(10);
  std::vector<int> attrs;
  // The frame counter is not advanced here. The flicker runs on a count of its own at offset 6 of
  // the boss's record, one step per call.
  for (int i = 0; i < 12; ++i) {
    h.bossPicture();
    attrs.push_back(h.Y(0x30));
  }
  EXPECT_EQ(attrs, (std::vector<int>{112, 112, 112, 112, 112, 81, 81, 81, 112, 112, 112, 112}));
  EXPECT_EQ(h.Y(1), 215);
  EXPECT_EQ(h.Y(3), 214);
  h.wb(cell::BossHits, 7);
  h.setX(6, 0);
  h.bossPicture();
  EXPECT_EQ(h.X(6), 0);  // undamaged: no flicker count
}

// Follows one boss from the destroying hit to an empty record. State 240 is the hit: the first
// call still draws it and steps to 239, and the second blows up everything else, sets status 254
// and drops the state to 228. At 180 the boss scores, and at 0 the status becomes 255.
TEST(BossDestroyed, EverythingGoesWithItAndItScores) {
  RomFixture f;
  f.set(rom::ScoreTable.at + 3 * 13, {0x00, 0x50, 0x00});  // entry 13: 5000 points
  Recorder r;
  Game g = inPlay(f, &r);
  g.wb(cell::Era, 0);
  g.wb(cell::BossPhase, 255);
  g.wb(cell::BossHits, 0);
  put(g, 10, 240, 100, 100);
  // The explosion counts start 10 apart per record, 20 + 10 * (record - 1), so the objects do not
  // all finish on the same frame. Record 7 gets 80 and record 13 gets 140.
  put(g, 2, 255, 50, 50);    // bullet:  20 + 10 * 1
  put(g, 6, 254, 50, 50);    // waiting plane: freed
  put(g, 7, 255, 50, 50);    // plane:   20 + 10 * 6
  put(g, 13, 255, 50, 50);   // weapon:  20 + 10 * 12
  put(g, 15, 255, 50, 50);   // rescue:  20 + 10 * 14
  g.stageBoss();             // the destroying hit's picture
  EXPECT_EQ(g.rb(cell::Boss), 239);
  g.stageBoss();
  EXPECT_EQ(g.rb(0xA820), 30);
  EXPECT_EQ(g.rb(0xA860), 0);
  EXPECT_EQ(g.rb(0xAA1C), 50);  // a waiting plane's sprite stays where it was
  EXPECT_EQ(g.rb(0xA870), 80);
  EXPECT_EQ(g.rb(0xA8D0), 140);
  EXPECT_EQ(g.rb(0xA8F0), 160);
  // Four awards for five occupied records: the waiting plane is freed without scoring.
  EXPECT_EQ(scores(g), (std::vector<int>{2, 2, 2, 2}));
  EXPECT_EQ(g.rb(cell::BossStatus), 254);
  EXPECT_EQ(g.rb(cell::Boss), 228);
  EXPECT_EQ(g.rb(0xAA54), 61);
  // Emptying the queue here keeps the four awards above out of the later check for entry 13.
  dropQueue(g);
  int frames = 0;
  // The limit of 100 ends the loop if the state never reaches 180, and the frame count check then
  // fails instead of the test hanging.
  while (g.rb(cell::Boss) != 180 && frames < 100) {
    g.stageBoss();
    ++frames;
  }
  EXPECT_EQ(frames, 228 - 180);
  // The call made at state 180 replaces the explosion with the score picture, queues the award and
  // reports the event, all in one frame.
  g.stageBoss();
  EXPECT_EQ(g.rb(0xAA25), 254);
  EXPECT_EQ(g.rb(0xAA27), 253);
  EXPECT_EQ(scores(g), std::vector<int>{13});
  ASSERT_EQ(r.count(EventBoss), 1);
  EXPECT_EQ(r.events.back().Points, 5000);
  // 179 states remain after the scoring call, at one per call. The extra call afterwards shows
  // that a finished boss neither restarts nor reports a second event.
  for (int i = 0; i < 179; ++i) g.stageBoss();
  EXPECT_EQ(g.rb(cell::Boss), 0);
  EXPECT_EQ(g.rb(cell::BossStatus), 255);
  EXPECT_EQ(g.rb(0xAA25), 255);  // hidden since 90
  g.stageBoss();
  EXPECT_EQ(g.rb(cell::Boss), 0);
  EXPECT_EQ(r.count(EventBoss), 1);
}

// Ramming destroys the boss although all 7 hits are left, so the explosion must not depend on the
// hit count having run down.
TEST(BossDestroyed, RammedBossGoesTheSameWay) {
  Recorder r;
  Game g = inPlay(RomFixture(), &r);
  g.wb(cell::Era, 2);
  g.wb(cell::BossPhase, 255);
  g.wb(cell::BossHits, 7);
  g.wb(cell::FrameCount, 2);
  put(g, 10, 255, 110, 132);
  g.collisions();
  // A boss shot down takes 2 + 48 + 1 = 51 calls from the hit to its score. 60 calls are past that
  // but well short of the end, hence status 254 and not 255.
  for (int i = 0; i < 60; ++i) g.stageBoss();
  EXPECT_EQ(g.rb(cell::BossStatus), 254);
  EXPECT_EQ(r.count(EventBoss), 1);
}

// The bomber uses record 14 when two or more weapon records are allowed. With one, or with record
// 14 busy, it borrows record 4, and with none it holds its fire.
TEST(Bomber, FireIntoRecord14OrShareRecord4) {
  struct Case {
    const char* name;
    std::uint8_t slots, rec14, rec4;
    std::uint16_t target;  // 0: no shot
  } cases[] = {
      {"own record", 2, 0, 0, 0xA8E0},
      {"one second-weapon record: record 4", 1, 0, 0, 0xA840},
      {"record 14 busy: record 4", 3, 255, 0, 0xA840},
      {"both busy", 3, 255, 255, 0},
      {"record 4 busy with one record", 1, 0, 255, 0},
      {"no second-weapon records", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    RomFixture f;
    // The sound byte makes a shot audible in the queue. An empty queue is the sign of no shot,
    // because a busy record already holds 255 and its state would prove nothing.
    f.set(rom::SndBullet.at, {0x41});
    Game g = inPlay(f);
    g.wb(cell::Era, 1);
    g.wb(cell::WeaponSlots, c.slots);
    g.wb(cell::WeaponReload, 50);
    g.wb(0xA8E0, c.rec14);
    g.wb(0xA840, c.rec4);
    put(g, 12, 255, 60, 60);
    g.setY(2, 60);
    g.setY(0x33, 76);
    g.bossFire();
    if (c.target == 0) {
      EXPECT_TRUE(sounds(g).empty()) << c.name;
      continue;
    }
    EXPECT_EQ(g.rb(c.target), 255) << c.name;
    EXPECT_EQ(g.rw(cell::NewShotRec), c.target) << c.name;
    EXPECT_EQ(g.rb(cell::WeaponCooldown), 50) << c.name;
    EXPECT_EQ(g.rb(cell::BomberShots), 1) << c.name;
  }
}

// The bomber tests its two sprites in turn against the near box and fires
// from the first one outside it, aimed 24 steps to alternating sides, at
// twice the slow table; the bullet gets no heading.
TEST(Bomber, FiresFromTheFirstSpriteOutsideTheNearBox) {
  // Aim 40 goes to 64 or 16. X steps are read 192 further on, so 64 uses entry 0 and 16 uses entry
  // 208. Doubling 0x0030 gives 0x0060, and doubling 0xFFC0, which is -0.25, gives 0xFF80, or -0.5.
  RomFixture f;
  f.set(rom::Diagonals.at, {40});
  f.word(rom::Vel59D7.at + 2 * 64, 0x0100).word(rom::Vel59D7.at + 2 * 0, 0x0080);    // 40 + 24
  f.word(rom::Vel59D7.at + 2 * 16, 0x0030).word(rom::Vel59D7.at + 2 * 208, 0xFFC0);  // 40 - 24
  struct Case {
    std::uint8_t firstY, shots, bulletY;
    std::uint16_t vy, vx;
  } cases[] = {
      {115, 0, 131, 0x0200, 0x0100},  // first sprite inside the box: the second fires
      {115, 1, 131, 0x0060, 0xFF80},  // odd shot counter: -24
      {100, 0, 100, 0x0200, 0x0100},  // first sprite outside: it fires
  };
  for (const Case& c : cases) {
    Game g = inPlay(f);
    g.wb(cell::Era, 1);
    g.wb(cell::WeaponSlots, 2);
    g.wb(cell::WeaponNearBox, 10);
    g.wb(cell::BomberShots, c.shots);
    put(g, 12, 255, c.firstY, 132);
    g.setY(2, 132);
    g.setY(0x33, static_cast<std::uint8_t>(c.firstY + 16));
    // The lead point is laid on the sprite expected to fire, so the differences are 0 and the
    // first Diagonals entry, 40, is the aim in all three rows.
    g.wb(cell::AimFarX - 1, c.bulletY);
    g.wb(cell::AimFarX, 132);
    g.bossFire();
    ASSERT_EQ(g.rb(0xA8E0), 255) << int(c.firstY);
    EXPECT_EQ(g.rb(0xAA5D), c.bulletY) << int(c.firstY);
    EXPECT_EQ(g.rb(0xAA2C), 132);
    EXPECT_EQ(g.rw(0xA8EA), c.vy) << int(c.firstY) << " shots " << int(c.shots);
    EXPECT_EQ(g.rw(0xA8EC), c.vx) << int(c.firstY) << " shots " << int(c.shots);
    EXPECT_EQ(g.rb(0xA8E2), 0);
    EXPECT_EQ(g.rb(0xAA2D), 77);
    EXPECT_EQ(g.rb(0xAA5C), 98);
    EXPECT_EQ(g.rb(cell::BomberShots), c.shots + 1);
  }
  // Both sprites inside the box: no shot.
  Game g = inPlay(f);
  // A box of 30 covers both sprites, at Y 100 and 116, so the search finds no sprite to fire from
  // and record 14 stays free.
  g.wb(cell::Era, 1);
  g.wb(cell::WeaponSlots, 2);
  g.wb(cell::WeaponNearBox, 30);
  put(g, 12, 255, 100, 132);
  g.setY(2, 132);
  g.setY(0x33, 116);
  g.bossFire();
  EXPECT_EQ(g.rb(0xA8E0), 0);
  EXPECT_TRUE(sounds(g).empty());
}

TEST(Bomber, EntersTakesFourHitsAndScores) {
  RomFixture f;
  // The same byte throughout the table makes the bomber enter at 100,100 whatever index is chosen.
  for (std::uint8_t k = 0; k < 128; ++k) f.set(rom::EntryPoints.at + k, {100});
  for (std::uint8_t i = 0; i < 4; ++i) f.set(rom::BomberBurst.at + i, {static_cast<std::uint8_t>(0x70 + i)});
  Game g = inPlay(f);
  g.wb(cell::Era, 1);
  g.atRecord(12);
  // Offset 14 is the entry delay, which counts on even frames. From 2, the odd frame leaves it
  // alone and two calls on an even frame bring the bomber in.
  g.setX(14, 2);
  g.wb(cell::FrameCount, 1);
  g.boss1();
  EXPECT_EQ(g.rb(0xA8CE), 2);  // odd frame: no count
  g.wb(cell::FrameCount, 2);
  g.boss1();
  g.boss1();
  EXPECT_EQ(g.rb(cell::Weapons), 255);
  EXPECT_EQ(g.rb(cell::BomberHits), 3);
  // State 240 stands for a hit. The first three each use up one of the hits left and put the
  // bomber back to 255. The fourth finds 0 left and starts the explosion at 96.
  for (int hit = 0; hit < 3; ++hit) {
    g.wb(cell::Weapons, 240);
    g.boss1();
    EXPECT_EQ(g.rb(cell::Weapons), 255);
  }
  EXPECT_EQ(g.rb(cell::BomberHits), 0);
  g.wb(cell::Weapons, 240);
  g.boss1();
  EXPECT_EQ(g.rb(cell::Weapons), 96);
  EXPECT_EQ(g.rb(0xAA29), 0x74);  // 96: index 3, first sprite c + 1
  EXPECT_EQ(g.rb(0xAA2B), 0x73);
  // Dropping what the entry and the hits queued leaves entry 11 as the one award to be found after
  // the explosion.
  dropQueue(g);
  for (int i = 0; i < 32; ++i) g.boss1();
  EXPECT_EQ(g.rb(cell::Weapons), 63);
  EXPECT_EQ(scores(g), std::vector<int>{11});
  EXPECT_EQ(g.rb(0xAA29), 251);
  for (int i = 0; i < 63; ++i) g.boss1();
  EXPECT_EQ(g.rb(cell::Weapons), 0);
  EXPECT_EQ(g.rb(0xA8CE), 128);  // parked by bossReset
}

// An index k shows up as k + 100 in Y and k + 101 in X. Near 0 or 128 the player's heading is
// first moved by 16, up when bit 3 of the frame counter is set and down when clear. It wraps, so 4
// - 16 becomes 244.
TEST(Bomber, EntryPointPushedAsideNearlyStraightUpOrDown) {
  RomFixture f;
  for (std::uint8_t k = 0; k < 128; ++k) f.set(rom::EntryPoints.at + k, {static_cast<std::uint8_t>(k + 100)});
  struct Case {
    std::uint8_t heading, frame, k;
  } cases[] = {
      {40, 0, 10},    // not near 0 or 128: b = h, 40 / 4 = 10
      {41, 8, 10},    // 41 / 4 = 10
      {4, 8, 4},      // near 0 with bit 3 set: 20 / 4 = 5, even 4
      {4, 0, 60},     // near 0 with bit 3 clear: 244 / 4 = 61, even 60
      {130, 0, 28},   // near 128: 114 / 4 = 28
      {120, 8, 34},   // (120 + 8) mod 128 = 0: 136 / 4 = 34
      {119, 0, 28},   // 127: not pushed, 119 / 4 = 29, even 28
  };
  for (const Case& c : cases) {
    Game g = inPlay(f);
    g.wb(cell::Era, 1);
    g.wb(cell::PlayerHeading, c.heading);
    g.wb(cell::FrameCount, c.frame);
    g.atRecord(12);
    // A delay of 1 on an even frame makes the very next call the entry.
    g.setX(14, 1);
    g.boss1();
    ASSERT_EQ(g.rb(cell::Weapons), 255);
    EXPECT_EQ(g.rb(0xAA59), c.k + 100) << int(c.heading) << " frame " << int(c.frame);
    EXPECT_EQ(g.rb(0xAA28), c.k + 101);
    // The bomber's own heading is 0 or 128 and comes from the player's heading before the push: 40
    // - 64 wraps to 232, giving 128, while 130 - 64 = 66 gives 0.
    EXPECT_EQ(g.rb(0xA8C2), static_cast<std::uint8_t>(c.heading - 64) & 0x80);
  }
}

// A called stage boss keeps the bomber out. Its delay reaches 0 without an entry, and the next
// call wraps it to 255, so the count simply runs on.
TEST(Bomber, WaitsWhileTheStageBossIsPresent) {
  Game g = inPlay(RomFixture());
  g.wb(cell::Era, 1);
  g.wb(cell::BossPhase, 255);
  g.atRecord(12);
  g.setX(14, 1);
  g.wb(cell::FrameCount, 2);
  g.boss1();
  EXPECT_EQ(g.rb(cell::Weapons), 0);
  g.boss1();
  EXPECT_EQ(g.rb(0xA8CE), 255);
}

TEST(BomberBullet, FliesAndIsFreedWhenHit) {
  Game g = inPlay(RomFixture());
  g.wb(cell::Era, 1);
  put(g, 14, 255, 60, 60);
  // The Y step is one word at offset 10 of the bullet's record, unlike the boss's own step at 12
  // and 13. 0x0200 is 2 pixels, so 60 becomes 62.
  g.ww(0xA8EA, 0x0200);
  g.boss1b();
  EXPECT_EQ(g.rb(0xAA5D), 62);
  // A hit bullet has no explosion: one call frees its record and sets its sprite's X to 0.
  g.wb(0xA8E0, 240);
  g.boss1b();
  EXPECT_EQ(g.rb(0xA8E0), 0);
  EXPECT_EQ(g.rb(0xAA2C), 0);
}

// The alarm needs a frame count divisible by 32 and a later era; era 1 stays silent. The last
// three rows occupy records 12, 13 and 14 in turn, and any one of them mutes it.
TEST(BossAlarm, EveryThirtyTwoFramesWhileNoWeaponFlies) {
  RomFixture f;
  f.set(rom::SndAlarm.at, {0x77});
  struct Case {
    std::uint8_t era, frame, busy;
    bool sounds;
  } cases[] = {{2, 64, 0, true}, {1, 64, 0, false}, {4, 32, 0, true}, {2, 33, 0, false},
               {2, 64, 12, false}, {2, 64, 13, false}, {2, 64, 14, false}};
  for (const Case& c : cases) {
    Game g = inPlay(f);
    g.wb(cell::Era, c.era);
    g.wb(cell::FrameCount, c.frame);
    // The address is the state byte of the busy record, 16 bytes apart. In the table 0 means that
    // none is busy.
    if (c.busy != 0) g.wb(static_cast<std::uint16_t>(cell::Objects + 16 * c.busy), 255);
    g.bossAlarm();
    EXPECT_EQ(!sounds(g).empty(), c.sounds) << int(c.era) << " " << int(c.frame) << " " << int(c.busy);
  }
}

// The game is booted but not in play, so these commands must reach the queue without the in-game
// condition. The six distinct bytes prove the order, and the closing 0x8F comes from none of the
// seeded entries.
TEST(SndBurst7, SevenCommandsEvenOutsideAGame) {
  RomFixture f;
  f.set(rom::Burst1.at, {1}).set(rom::Burst2.at, {2}).set(rom::Burst3.at, {3}).set(rom::Burst4.at, {4}).set(rom::Burst5.at, {5});
  f.set(rom::Burst6.at, {6});
  Game g = f.booted();
  g.wb(cell::Era, 3);
  g.sndBurst7();
  EXPECT_EQ(sounds(g), (std::vector<int>{1, 2, 3, 4, 5, 6, 0x8F}));
}

}  // namespace
}  // namespace vantor::game
