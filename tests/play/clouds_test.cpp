// Clouds: the three scroll rates and the groups of each era with their
// companion sprites.
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

TEST(CloudRates, ArithmeticShiftRates) {
  struct Case {
    std::uint16_t v, r125, r075, r050;
  };
  const Case cases[] = {
      {0xFFFF, 0xFFFE, 0x0000, 0x0000},  // -1/256: the shifts round toward minus infinity
      {0x0100, 0x0140, 0x00C0, 0x0080},  // one pixel a frame
      {0xFF00, 0xFEC0, 0xFF40, 0xFF80},  // minus one pixel
      {0xFFFD, 0xFFFC, 0xFFFE, 0xFFFF},  // -3/256
      {0x0000, 0x0000, 0x0000, 0x0000},
      {0x8000, 0x6000, 0xA000, 0xC000},  // the sums wrap at 16 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Game::scroll125(c.v), c.r125) << std::hex << c.v;
    EXPECT_EQ(Game::scroll075(c.v), c.r075) << std::hex << c.v;
    EXPECT_EQ(Game::scroll050(c.v), c.r050) << std::hex << c.v;
  }
}

using Positions = std::array<std::pair<int, int>, 8>;  // (Y, X) of sprite entries 16-23

Positions runClouds(std::uint8_t era) {
  Game g = RomFixture().booted();
  g.wb(0xAD04, era);
  g.ww(0xA808, 0x0100);  // Y +1
  g.ww(0xA80A, 0xFF00);  // X -1
  const Positions start = {
      {{100, 100}, {1, 1}, {2, 2}, {50, 200}, {3, 3}, {250, 10}, {4, 4}, {0, 0}}};
  for (int k = 0; k < 8; ++k) {
    g.wb(0xAA61 + 2 * k, static_cast<std::uint8_t>(start[k].first));
    g.wb(0xAA30 + 2 * k, static_cast<std::uint8_t>(start[k].second));
  }
  g.updateClouds();
  Positions out;
  for (int k = 0; k < 8; ++k) out[k] = {g.rb(0xAA61 + 2 * k), g.rb(0xAA30 + 2 * k)};
  EXPECT_EQ(g.ix, 0xA980);  // the cursors end past record 23
  EXPECT_EQ(g.iy, 0xAA40);
  return out;
}

TEST(Clouds, GroupsOfEachEra) {
  // Era 0: A (1.25, three in a column), B, B (0.75, pairs), D (0.5).
  const Positions era0 = {
      {{101, 98}, {117, 98}, {133, 98}, {50, 199}, {66, 199}, {250, 9}, {10, 9}, {0, 255}}};
  EXPECT_EQ(runClouds(0), era0);
  // Eras 1-3: F puts the third sprite by the far rule.
  for (std::uint8_t era = 1; era <= 3; ++era) {
    const Positions era1 = {
        {{101, 98}, {117, 98}, {101, 114}, {50, 199}, {66, 199}, {250, 9}, {10, 9}, {0, 255}}};
    EXPECT_EQ(runClouds(era), era1);
  }
  // Era 4: C, C (1.25 pairs), E, E (0.75 singles), D, D (0.5 singles).
  const Positions era4 = {
      {{101, 98}, {117, 98}, {3, 0}, {19, 0}, {3, 2}, {250, 9}, {4, 3}, {0, 255}}};
  EXPECT_EQ(runClouds(4), era4);
}

TEST(Clouds, LeadFractionsAccumulate) {
  Game g = RomFixture().booted();
  g.ww(0xA808, 0x0100);
  g.ww(0xA80A, 0);
  g.wb(0xAA67, 50);  // record 19, the first 0.75 lead
  for (int i = 0; i < 4; ++i) g.updateClouds();
  EXPECT_EQ(g.rb(0xAA67), 53);  // 4 x 0.75
  EXPECT_EQ(g.rb(0xA933), 0x00);
  EXPECT_EQ(g.rb(0xAA69), 69);  // its companion, 16 below
}

TEST(Clouds, FarCompanionCarriesIntoY) {
  struct Case {
    std::uint8_t y, x, wantY, wantX;
  };
  const Case cases[] = {
      {100, 240, 85, 0},    // X + 16 carries: Y - 15
      {100, 239, 84, 255},  // no carry: Y - 16
      {5, 250, 246, 10},    // Y wraps below 0
  };
  for (const Case& c : cases) {
    Game g = RomFixture().booted();
    g.wb(0xAD04, 1);
    g.wb(0xAA61, static_cast<std::uint8_t>(c.y - 16));  // lead: the second lands at (y, x)
    g.wb(0xAA30, c.x);
    g.updateClouds();  // no scroll
    EXPECT_EQ(g.rb(0xAA63), c.y);
    EXPECT_EQ(g.rb(0xAA65), c.wantY) << int(c.x);
    EXPECT_EQ(g.rb(0xAA34), c.wantX) << int(c.x);
  }
}

}  // namespace
}  // namespace vantor::game
