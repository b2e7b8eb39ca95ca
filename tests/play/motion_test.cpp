// Object motion primitives: velocity lookup, moving by heading, velocity
// and scroll, the off-screen bands, freeing records, and aimLookup.
#include <gtest/gtest.h>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

constexpr std::uint16_t kTable = 0x5000;  // a velocity table of the fixture

// Record 5 with sprite entry 5 at position (Y y, X x).
void place(Game& g, std::uint8_t y, std::uint8_t x) {
  g.atRecord(5);
  g.setY(0x31, y);
  g.setY(0, x);
}

TEST(Motion, VecReadsXStepAQuarterTurnEarlier) {
  RomFixture f;
  f.word(kTable + 2 * 10, 0x0123).word(kTable + 2 * 202, 0xFE80);  // 202 = 10 - 64 mod 256
  f.word(kTable + 2 * 0, 0x0011).word(kTable + 2 * 192, 0x0022);
  Game g = f.booted();
  EXPECT_EQ(g.vec(kTable, 10).y, 0x0123);
  EXPECT_EQ(g.vec(kTable, 10).x, 0xFE80);
  EXPECT_EQ(g.vec(kTable, 0).y, 0x0011);
  EXPECT_EQ(g.vec(kTable, 0).x, 0x0022);
}

TEST(Motion, AdvanceAddsTableStepTimesMPlusScroll) {
  RomFixture f;
  f.word(kTable + 2 * 0, 0x0180).word(kTable + 2 * 192, 0xFF00);  // heading 0: Y +1.5, X -1
  Game g = f.booted();
  place(g, 100, 50);
  g.setX(2, 0);
  // 1.5 pixels a frame: the whole pixel advances by 1 and 2 in turn.
  g.advance(kTable, 1);
  EXPECT_EQ(g.Y(0x31), 101);
  EXPECT_EQ(g.X(3), 0x80);
  g.advance(kTable, 1);
  EXPECT_EQ(g.Y(0x31), 103);
  EXPECT_EQ(g.X(3), 0x00);
  EXPECT_EQ(g.Y(0), 48);
  // Doubled, with a scroll vector of (+0.25, +3), wrapping X below 0.
  g.ww(0xA808, 0x0040);
  g.ww(0xA80A, 0x0300);
  place(g, 255, 0);
  g.setX(3, 0);
  g.setX(5, 0);
  g.advance(kTable, 2);
  EXPECT_EQ(g.Y(0x31), 2);  // 255 + 3.25 wraps to 2.25
  EXPECT_EQ(g.X(3), 0x40);
  EXPECT_EQ(g.Y(0), 1);  // 0 - 2 + 3
}

TEST(Motion, VelocityAndScroll) {
  Game g = RomFixture().booted();
  place(g, 10, 200);
  g.ww(0xA808, 0xFF80);  // -0.5
  g.ww(0xA80A, 0x0100);
  g.applyScroll();
  EXPECT_EQ(g.Y(0x31), 9);
  EXPECT_EQ(g.X(3), 0x80);
  EXPECT_EQ(g.Y(0), 201);
  g.ww(g.ix + 10, 0x0280);  // +2.5
  g.ww(g.ix + 12, 0xF000);  // -16
  g.applyVelScroll();       // 9.5 + 2.5 - 0.5
  EXPECT_EQ(g.Y(0x31), 11);
  EXPECT_EQ(g.X(3), 0x80);
  EXPECT_EQ(g.Y(0), 186);
}

TEST(Motion, OffScreenOnlyInItsBands) {
  struct Case {
    std::uint8_t y, x;
    bool off;
  };
  const Case cases[] = {{246, 100, false}, {247, 100, true},  {249, 100, true}, {250, 100, false},
                        {0, 100, false},   {255, 100, false}, {100, 2, false},  {100, 3, true},
                        {100, 5, true},    {100, 6, false},   {248, 4, true}};
  Game g = RomFixture().booted();
  for (const Case& c : cases) {
    place(g, c.y, c.x);
    EXPECT_EQ(g.offScreen(), c.off) << int(c.y) << "," << int(c.x);
  }
}

TEST(Motion, ClearAndKillPark) {
  Game g = RomFixture().booted();
  place(g, 10, 20);
  g.setX(0, 255);
  g.setX(3, 0x11);
  g.setX(5, 0x22);
  g.killObj();
  EXPECT_EQ(g.X(0), 0);
  EXPECT_EQ(g.Y(0), 0);
  EXPECT_EQ(g.Y(0x31), 0);
  EXPECT_EQ(g.X(3), 0x11);  // fractions stay
  EXPECT_EQ(g.X(5), 0x22);
  g.clearObj();
  EXPECT_EQ(g.X(3), 0);
  EXPECT_EQ(g.X(5), 0);
}

// Octant bases (0x28, 0x60, 0xA0, 0xF0 have bit 5: they count down), diagonals 0xD0-0xD3.
RomFixture aimRom() {
  RomFixture f;
  f.set(rom::OctantBases.at, {0x10, 0x28, 0x50, 0x60, 0x80, 0xA0, 0x0C, 0xF0});
  f.set(rom::Diagonals.at, {0xD0, 0xD1, 0xD2, 0xD3});
  return f;
}

TEST(AimLookup, Cases) {
  struct Case {
    std::uint8_t oy, ox, ty, tx;
    std::uint8_t heading, d, e;
  };
  const Case cases[] = {
      {100, 100, 100, 100, 0xD0, 0, 0},               // on the target: diagonal of index 0
      {130, 90, 120, 80, 0xD3, 10, 10},               // diagonal, object below and right
      {100, 50, 120, 50, 0x80, 20, 0},                // dX 0: index 4, the base itself
      {120, 50, 100, 50, 0xA0 + 31, 20, 0},           // dX 0: index 5, bit 5: base + 31
      {0, 0, 254, 255, 0x10 + 31, 254, 255},          // 32 * 254 / 255 -> 31
      {0, 255, 254, 0, 0x50 + 31, 254, 255},          // index 2
      {100, 130, 70, 230, 0x28 + (31 - 9), 30, 100},  // index 1, bit 5: 31 - floor(9.6)
      {200, 13, 100, 10, 0x0F, 100, 3},               // index 7: 0xF0 + 31 wraps to 0x0F
  };
  Game g = aimRom().booted();
  for (const Case& c : cases) {
    place(g, c.oy, c.ox);
    g.wb(0xAC6A, c.ty);  // aim point 3
    g.wb(0xAC6B, c.tx);
    EXPECT_EQ(g.aimLookup(0xAC6B), c.heading) << int(c.oy) << "," << int(c.ox);
    EXPECT_EQ(g.aimD, c.d);
    EXPECT_EQ(g.aimE, c.e);
  }
}

TEST(AimLookup, DivisionMatchesRatioForAllDistances) {
  // All octant bases 0: the result is q itself.
  RomFixture f = aimRom();
  f.set(rom::OctantBases.at, {0, 0, 0, 0, 0, 0, 0, 0});
  Game g = f.booted();
  g.wb(0xAC64, 0);  // point 0 at (0, 0)
  g.wb(0xAC65, 0);
  for (int a = 1; a < 256; ++a) {
    for (int b = 0; b < a; ++b) {
      place(g, static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a));  // dX a > dY b
      ASSERT_EQ(g.aimLookup(0xAC65), 32 * b / a) << a << "," << b;
      place(g, static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b));  // dX b < dY a
      ASSERT_EQ(g.aimLookup(0xAC65), 32 * b / a) << a << "," << b;
    }
  }
}

TEST(AimLookup, TargetYByteStaysInItsPage) {
  Game g = aimRom().booted();
  g.wb(0xABFF, 140);  // Y byte of the point whose X byte is at 0xAB00
  g.wb(0xAB00, 100);
  g.wb(0xAAFF, 7);  // the byte before in address order: not used
  place(g, 100, 100);
  g.aimLookup(0xAB00);
  EXPECT_EQ(g.aimD, 40);
  EXPECT_EQ(g.aimE, 0);
}

}  // namespace
}  // namespace vantor::game
