// Enemy fire: the windows that let a plane fire a bullet, the second
// weapon by era with its cooldown, bullets, missiles and mines in flight
// and their explosions.
#include <gtest/gtest.h>

#include "enemies/enemyfix.h"

namespace vantor::game {
namespace {

using namespace enemytest;

// A plane in record 5 (slot 5) at (y, x) whose far lead point is its own
// position, so that aimLookup gives the diagonal entry at 0x341D.
Game firingPlane(const RomFixture& f, std::uint8_t y, std::uint8_t x, std::uint8_t heading) {
  Game g = inPlay(f);
  g.wb(cell::BulletSlots, 4);
  g.wb(cell::BulletReload, 40);
  put(g, 5, 255, y, x);
  g.setX(2, heading);
  g.wb(cell::AimFarX - 1, y);
  g.wb(cell::AimFarX, x);
  return g;
}

TEST(EnemyFire, Windows) {
  struct Case {
    const char* name;
    std::uint8_t frame, e, y, x, g, playerH, planeH, aim, cooldown;
    bool fires;
  } cases[] = {
      {"all open", 0, 10, 50, 50, 16, 100, 100, 100, 0, true},
      {"slot 5 fires only at 0 mod 8", 1, 10, 50, 50, 16, 100, 100, 100, 0, false},
      {"next phase of slot 5", 8, 10, 50, 50, 16, 100, 100, 100, 0, true},
      {"cooldown running", 0, 10, 50, 50, 16, 100, 100, 100, 1, false},
      {"inside near box at its far corner", 0, 10, 130, 142, 16, 100, 100, 100, 0, false},
      {"near box Y edge is open", 0, 10, 110, 132, 16, 100, 100, 100, 0, true},
      {"near box X edge is open", 0, 10, 120, 122, 16, 100, 100, 100, 0, true},
      {"just inside near box X", 0, 10, 120, 123, 16, 100, 100, 100, 0, false},
      {"empty near box", 0, 0, 120, 132, 16, 100, 100, 100, 0, true},
      {"heading +16 of player", 0, 10, 50, 50, 16, 100, 116, 116, 0, true},
      {"heading +17 of player", 0, 10, 50, 50, 16, 100, 117, 117, 0, false},
      {"heading -15 of player", 0, 10, 50, 50, 16, 100, 85, 85, 0, true},
      {"heading -16 of player", 0, 10, 50, 50, 16, 100, 84, 84, 0, false},
      {"empty heading window", 0, 10, 50, 50, 0, 100, 100, 100, 0, false},
      {"aim +15", 0, 10, 50, 50, 16, 100, 100, 115, 0, true},
      {"aim +16", 0, 10, 50, 50, 16, 100, 100, 116, 0, false},
      {"aim -16", 0, 10, 50, 50, 16, 100, 100, 84, 0, true},
      {"aim -17", 0, 10, 50, 50, 16, 100, 100, 83, 0, false},
  };
  for (const Case& c : cases) {
    RomFixture f;
    f.set(rom::Diagonals.at, {c.aim});
    Game g = firingPlane(f, c.y, c.x, c.planeH);
    g.wb(cell::FrameCount, c.frame);
    g.wb(cell::NearBox, c.e);
    g.wb(cell::FireWindow, c.g);
    g.wb(cell::PlayerHeading, c.playerH);
    g.wb(cell::BulletCooldown, c.cooldown);
    g.enemyFire();
    EXPECT_EQ(g.rb(cell::Bullets) == 255, c.fires) << c.name;
  }
}

TEST(EnemyFire, StartsTheFirstFreeBulletAndRestoresTheCursors) {
  RomFixture f;
  f.set(rom::Diagonals.at, {100}).set(rom::SndBullet.at, {0x41}).set(rom::SndShotHigh.at, {0x42});
  f.word(rom::Vel5C00.at + 2 * 100, 0x0120).word(rom::Vel5C00.at + 2 * 36, 0xFF40);  // era-0 table
  f.word(rom::Vel5E00.at + 2 * 100, 0x0010).word(rom::Vel5E00.at + 2 * 36, 0x0020);  // later eras
  Game g = firingPlane(f, 50, 60, 100);
  g.wb(cell::FireWindow, 16);
  g.wb(cell::PlayerHeading, 100);
  g.wb(cell::Bullets, 255);  // record 1 busy
  g.enemyFire();
  EXPECT_EQ(g.ix, 0xA850);
  EXPECT_EQ(g.iy, 0xAA1A);
  EXPECT_EQ(g.rb(0xA820), 255);
  EXPECT_EQ(g.rw(cell::NewShotRec), 0xA820);
  EXPECT_EQ(g.rw(cell::NewShotSprite), 0xAA14);
  EXPECT_EQ(g.rb(0xAA45), 50);  // Y
  EXPECT_EQ(g.rb(0xAA14), 60);  // X
  EXPECT_EQ(g.rb(0xAA15), 77);
  EXPECT_EQ(g.rb(0xAA44), 98);
  EXPECT_EQ(g.rw(0xA82A), 0x0240);
  EXPECT_EQ(g.rw(0xA82C), 0xFE80);
  EXPECT_EQ(g.rb(cell::BulletCooldown), 40);
  EXPECT_EQ(sounds(g), std::vector<int>{0x41});
  // Era 3 takes the other sound and the faster table.
  Game h = firingPlane(f, 50, 60, 100);
  h.wb(cell::Era, 3);
  h.wb(cell::FireWindow, 16);
  h.wb(cell::PlayerHeading, 100);
  h.enemyFire();
  EXPECT_EQ(h.rw(0xA81A), 0x0020);
  EXPECT_EQ(sounds(h), std::vector<int>{0x42});
  // Only the first 0xA844 bullet records may be used.
  Game k = firingPlane(f, 50, 60, 100);
  k.wb(cell::FireWindow, 16);
  k.wb(cell::PlayerHeading, 100);
  k.wb(cell::BulletSlots, 2);
  k.wb(0xA810, 255);
  k.wb(0xA820, 255);
  k.enemyFire();
  EXPECT_EQ(k.rb(0xA830), 0);
  EXPECT_TRUE(sounds(k).empty());
}

TEST(EnemyShot, CooldownFallsByTwoOnThePlanesFrame) {
  Game g = firingPlane(RomFixture(), 50, 132, 0);
  g.wb(cell::WeaponSlots, 3);
  g.wb(cell::WeaponCooldown, 5);
  g.wb(cell::FrameCount, 1);  // not slot 5's frame
  g.enemyShot();
  EXPECT_EQ(g.rb(cell::WeaponCooldown), 5);
  g.wb(cell::FrameCount, 8);
  g.enemyShot();
  EXPECT_EQ(g.rb(cell::WeaponCooldown), 4);
  EXPECT_EQ(g.rb(cell::Weapons), 0);
}

TEST(EnemyShot, Era0DropsInsideTheXWindow) {
  RomFixture f;
  f.set(rom::SndDrop.at, {0x51});
  struct Case {
    std::uint8_t y, x;
    bool drops;
    std::uint8_t drift, attr;
  } cases[] = {
      {150, 132, true, 1, 203}, {100, 132, true, 0, 11}, {100, 142, true, 0, 11},
      {100, 122, false, 0, 0},  {100, 143, false, 0, 0},
  };
  for (const Case& c : cases) {
    Game g = firingPlane(f, c.y, c.x, 0);
    g.wb(cell::WeaponSlots, 3);
    g.wb(cell::WeaponNearBox, 20);
    g.wb(cell::DropWindow, 10);
    g.wb(cell::WeaponReload, 33);
    g.setX(3, 0x12);
    g.setX(5, 0x34);
    g.enemyShot();
    ASSERT_EQ(g.rb(0xA8C0) == 255, c.drops) << int(c.y) << "," << int(c.x);
    if (!c.drops) continue;
    EXPECT_EQ(g.rb(0xA8C1), c.drift);
    EXPECT_EQ(g.rb(0xAA29), 79);
    EXPECT_EQ(g.rb(0xAA58), c.attr);
    EXPECT_EQ(g.rw(0xA8C7), 0xFF00);
    EXPECT_EQ(g.rb(0xA8C3), 0x12);
    EXPECT_EQ(g.rb(0xA8C5), 0x34);
    EXPECT_EQ(g.rb(cell::WeaponCooldown), 33);
    EXPECT_EQ(sounds(g), std::vector<int>{0x51});
  }
  // Inside the near box nothing is dropped.
  Game g = firingPlane(f, 120, 132, 0);
  g.wb(cell::WeaponSlots, 3);
  g.wb(cell::WeaponNearBox, 20);
  g.wb(cell::DropWindow, 10);
  g.enemyShot();
  EXPECT_EQ(g.rb(0xA8C0), 0);
}

TEST(EnemyShot, MissilesAndMinesByEra) {
  RomFixture f;
  f.set(rom::Diagonals.at, {40});  // aim at the far lead point
  f.word(rom::Vel59D7.at + 2 * 74, 0x0100).word(rom::Vel59D7.at + 2 * 10, 0x0200);  // era-3 launch 100 - 26
  f.set(rom::SndLaunch.at, {0x61}).set(rom::SndMine.at, {0x62});
  // Era 2: record 12 first (even slot), then record 13 (odd slot).
  Game g = firingPlane(f, 50, 50, 100);
  g.wb(cell::Era, 2);
  g.wb(cell::WeaponSlots, 3);
  g.enemyShot();
  EXPECT_EQ(g.rb(0xA8C0), 255);
  EXPECT_EQ(g.rb(0xA8C1), 40);
  EXPECT_EQ(g.rb(0xA8C2), 40 + 64);
  g.wb(cell::WeaponCooldown, 0);
  g.enemyShot();
  EXPECT_EQ(g.rb(0xA8D2), static_cast<std::uint8_t>(40 + 64 + 128));
  EXPECT_EQ(sounds(g), (std::vector<int>{0x61, 0x62, 0x61, 0x62}));
  // Era 3: launch heading 26 steps off (bit 7 of 100 + 64 set: -26).
  Game h = firingPlane(f, 50, 50, 100);
  h.wb(cell::Era, 3);
  h.wb(cell::WeaponSlots, 3);
  h.enemyShot();
  EXPECT_EQ(h.rb(0xA8C2), 100);
  EXPECT_EQ(h.rw(0xA8CA), 0x0200);
  EXPECT_EQ(h.rw(0xA8CC), 0x0400);
  EXPECT_EQ(h.rb(0xA8CE), 32);
  // Era 4: a mine aimed at the lead point with the steering time.
  Game k = firingPlane(f, 50, 50, 100);
  k.wb(cell::Era, 4);
  k.wb(cell::WeaponSlots, 3);
  k.wb(cell::DropWindow, 77);
  k.enemyShot();
  EXPECT_EQ(k.rb(0xA8C1), 40);
  EXPECT_EQ(k.rb(0xA8C2), 40);
  EXPECT_EQ(k.rb(0xA8C4), 77);
  EXPECT_EQ(sounds(k), std::vector<int>{0x62});
  // With 0xA8C6 = 0 there is no record to use.
  Game z = firingPlane(f, 50, 50, 100);
  z.wb(cell::Era, 4);
  z.wb(cell::WeaponSlots, 0);
  z.enemyShot();
  EXPECT_EQ(z.rb(0xA8C0), 0);
}

TEST(TurnSlow, Steps) {
  struct Case {
    std::uint8_t target, heading, expect;
  } cases[] = {{10, 10, 10}, {9, 10, 10}, {11, 10, 11}, {136, 10, 11}, {137, 10, 9}, {8, 10, 9}};
  for (const Case& c : cases) {
    Game g = inPlay(RomFixture());
    g.atRecord(12);
    g.setX(1, c.target);
    g.setX(2, c.heading);
    g.turnSlow(1);
    EXPECT_EQ(g.X(2), c.expect) << int(c.target) << " from " << int(c.heading);
  }
}

TEST(Mines, SteeringEndsCloseBesideThePlayer) {
  struct Case {
    std::uint8_t dy, dx;
    bool steering;
  } cases[] = {{15, 15, false}, {16, 15, true}, {15, 16, true}, {0, 0, false}};
  for (const Case& c : cases) {
    Game g = inPlay(RomFixture());
    g.wb(cell::Era, 4);
    put(g, 13, 255, 100, 100);  // odd slot: aims at point 8
    g.setX(4, 50);
    g.wb(cell::AimSide8X - 1, static_cast<std::uint8_t>(100 + c.dy));
    g.wb(cell::AimSide8X, static_cast<std::uint8_t>(100 + c.dx));
    g.wb(cell::FrameCount, 16);
    g.mineSteer();
    EXPECT_EQ(g.X(4) != 0, c.steering) << int(c.dy) << "," << int(c.dx);
  }
}

TEST(EnemyBullets, ShotDownBulletsExplodeOnlyInEra4) {
  RomFixture f;
  for (std::uint8_t i = 0; i < 8; ++i) f.set(rom::BulletBurst.at + i, {static_cast<std::uint8_t>(0xE0 + i)});
  f.set(rom::SndBoom1.at, {0x31}).set(rom::SndBoom2.at, {0x32});
  Game g = inPlay(f);
  put(g, 2, 240, 60, 60);
  g.enemyBullets();
  EXPECT_EQ(g.rb(0xA820), 0);  // era 0: vanishes
  EXPECT_EQ(g.rb(0xAA14), 0);
  g.wb(cell::Era, 4);
  put(g, 2, 240, 60, 60);
  g.enemyBullets();
  EXPECT_EQ(g.rb(0xA820), 59);
  EXPECT_EQ(g.rb(0xAA15), 0xE0 + ((59 / 4 + 1) & 7));
  EXPECT_EQ(g.rb(0xAA44), 3);
  EXPECT_EQ(sounds(g), (std::vector<int>{0x31, 0x32}));
  // A count from the boss's destruction (30) explodes without the sound.
  dropSounds(g);
  put(g, 3, 30, 60, 60);
  g.enemyBullets();
  EXPECT_EQ(g.rb(0xA830), 29);
  EXPECT_TRUE(sounds(g).empty());
  put(g, 3, 1, 60, 60);
  g.enemyBullets();
  EXPECT_EQ(g.rb(0xA830), 0);
}

TEST(EnemyBullets, FlyByVelocityAndLeaveAtTheBands) {
  Game g = inPlay(RomFixture());
  put(g, 1, 255, 100, 7);
  g.ww(0xA81A, 0x0100);
  g.ww(0xA81C, 0xFF00);
  g.enemyBullets();
  EXPECT_EQ(g.rb(0xAA43), 101);
  EXPECT_EQ(g.rb(0xAA12), 6);
  g.enemyBullets();
  EXPECT_EQ(g.rb(0xA810), 0);  // X 5: off screen
}

// An era-3 missile flies straight on its launch velocity while +14 runs
// (no re-aim, no turn), then homes: it re-aims only on the frame whose
// counter mod 16 is its slot and turns one step a frame.
TEST(Missiles, StraightStartThenHoming) {
  RomFixture f;
  f.set(rom::Diagonals.at, {60});               // aim from the missile onto its own position
  f.word(rom::Vel59D7.at + 2 * 51, 0x0080);   // heading 51: Y +0.5, doubled +1
  f.word(rom::Vel59D7.at + 2 * 52, 0x0080);
  for (std::uint8_t i = 0; i < 16; ++i) {
    f.set(rom::WeaponCodes.at + i, {static_cast<std::uint8_t>(0x90 + i)});
    f.set(rom::WeaponAttrs.at + i, {static_cast<std::uint8_t>(0x20 + i)});
  }
  Game g = inPlay(f);
  g.wb(cell::Era, 3);
  g.wb(cell::WeaponSlots, 3);
  put(g, 12, 255, 100, 100);
  g.setX(1, 50);
  g.setX(2, 50);
  g.setX(14, 2);
  g.ww(0xA8CA, 0x0100);
  g.wb(cell::FrameCount, 12);  // record 12's re-aim frame
  for (int i = 0; i < 2; ++i) {
    g.wb(cell::AimFarX - 1, g.rb(0xAA59));
    g.wb(cell::AimFarX, g.rb(0xAA28));
    g.missiles();
  }
  EXPECT_EQ(g.rb(0xAA59), 102);
  EXPECT_EQ(g.rb(0xA8CE), 0);
  EXPECT_EQ(g.rb(0xA8C1), 50);
  EXPECT_EQ(g.rb(0xA8C2), 50);
  g.wb(cell::AimFarX - 1, 102);
  g.wb(cell::AimFarX, 100);
  g.missiles();
  EXPECT_EQ(g.rb(0xA8C1), 60);
  EXPECT_EQ(g.rb(0xA8C2), 51);
  EXPECT_EQ(g.rb(0xAA59), 103);
  EXPECT_EQ(g.rb(0xAA28), 100);
  EXPECT_EQ(g.rb(0xAA29), 0x93);  // (51 + 8) / 16 = 3
  EXPECT_EQ(g.rb(0xAA58), 0x23);
  // Off its frame the aim stays, the turn goes on.
  g.wb(cell::FrameCount, 13);
  g.wb(cell::AimFarX, 200);
  g.missiles();
  EXPECT_EQ(g.rb(0xA8C1), 60);
  EXPECT_EQ(g.rb(0xA8C2), 52);
}

// A mine that is still steering is not freed in the off-screen band; once
// it flies straight it is.
TEST(Mines, FreedAtTheBandOnlyWhenFlyingStraight) {
  RomFixture f;
  f.word(rom::Vel5E00.at, 0xFF80);  // heading 64: X step -0.5, doubled -1
  for (std::uint8_t steering : {3, 0}) {
    Game g = inPlay(f);
    g.wb(cell::Era, 4);
    g.wb(cell::WeaponSlots, 3);
    g.wb(cell::FrameCount, 3);
    put(g, 13, 255, 100, 6);
    g.setX(1, 64);
    g.setX(2, 64);
    g.setX(4, steering);
    g.missiles();
    if (steering != 0) {
      EXPECT_EQ(g.rb(0xA8D0), 255);
      EXPECT_EQ(g.rb(0xAA2A), 5);
      EXPECT_EQ(g.rb(0xA8D4), 2);
      EXPECT_EQ(g.rb(0xAA2B), 0x51);  // (3 / 2) mod 8 + 0x50
      EXPECT_EQ(g.rb(0xAA5A), 10);
    } else {
      EXPECT_EQ(g.rb(0xA8D0), 0);
      EXPECT_EQ(g.rb(0xAA2A), 0);
    }
  }
}

// Era-4 bullets cycle through eight pictures, one every two frames; other
// eras keep the picture they were fired with.
TEST(EnemyBullets, Era4BulletsAnimate) {
  struct Case {
    std::uint8_t era, frame, code, attr;
  } cases[] = {{4, 6, 0x43, 68}, {4, 7, 0x43, 68}, {4, 16, 0x40, 68}, {4, 30, 0x47, 68},
               {3, 6, 77, 98}};
  for (const Case& c : cases) {
    Game g = inPlay(RomFixture());
    g.wb(cell::Era, c.era);
    g.wb(cell::FrameCount, c.frame);
    put(g, 1, 255, 100, 100);
    g.setY(1, 77);
    g.setY(0x30, 98);
    g.enemyBullets();
    EXPECT_EQ(g.rb(0xAA13), c.code) << int(c.era) << " " << int(c.frame);
    EXPECT_EQ(g.rb(0xAA42), c.attr);
  }
}

TEST(Missiles, BurstPictures) {
  RomFixture f;
  for (std::uint8_t i = 0; i < 8; ++i) {
    f.set(rom::MissileBurst.at + i, {static_cast<std::uint8_t>(0xA0 + i)});
    f.set(rom::MineBurst.at + i, {static_cast<std::uint8_t>(0xB0 + i)});
  }
  f.set(rom::SndBurst.at, {0x71});
  Game g = inPlay(f);
  g.wb(cell::Era, 2);
  g.wb(cell::WeaponSlots, 3);
  put(g, 12, 240, 80, 80);
  g.missiles();
  EXPECT_EQ(g.rb(0xA8C0), 58);
  EXPECT_EQ(g.rb(0xAA29), 0xA0 + ((58 / 4 + 1) & 7));
  EXPECT_EQ(g.rb(0xAA58), 13);
  EXPECT_EQ(sounds(g), std::vector<int>{0x71});
  g.wb(cell::Era, 4);
  put(g, 13, 28, 80, 80);
  g.missiles();
  EXPECT_EQ(g.rb(0xA8D0), 27);
  EXPECT_EQ(g.rb(0xAA2B), 0);  // below 28: the picture is not changed
  put(g, 13, 29, 80, 80);
  g.missiles();
  EXPECT_EQ(g.rb(0xAA2B), 0xB0 + ((28 / 4 + 1) & 7));
  EXPECT_EQ(g.rb(0xAA5A), 2);
  // Only the first 0xA8C6 records are run.
  g.wb(cell::WeaponSlots, 1);
  put(g, 13, 20, 80, 80);
  g.missiles();
  EXPECT_EQ(g.rb(0xA8D0), 20);
}

}  // namespace
}  // namespace vantor::game
