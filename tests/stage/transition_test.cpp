// The stage transition: set-up, the plane's flashing, the beam's odd/even
// steps on two frames of every four, its growth and full return, the
// recolouring and the hand-over to the next turn.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

constexpr std::uint8_t kAfterSub = 15;  // ROM 0x2750: the empty sub-state 0x15B5

// Cells of the beam in store order: column 17 lines 2-29, then the hub sides.
std::array<std::uint16_t, 32> beamCells() {
  std::array<std::uint16_t, 32> c{};
  for (int k = 0; k < 28; ++k) c[k] = static_cast<std::uint16_t>(0xA451 + 32 * k);
  c[28] = 0xA5F0;
  c[29] = 0xA610;
  c[30] = 0xA5F2;
  c[31] = 0xA612;
  return c;
}

// Tiles play4a0f puts in the store.
std::array<std::uint8_t, 32> startTiles() {
  std::array<std::uint8_t, 32> t{};
  for (int k = 0; k < 32; ++k) t[k] = k < 13 ? 20 : k < 15 ? 0 : k < 28 ? 20 : 14;
  return t;
}

// Three records: hub sides in records 0 and 2, hub middle in 1 and 2, arm
// cell j in the last 3 - j records.
RomFixture beamRom(bool withProfile = true) {
  RomFixture fx;
  fx.jump(rom::PlayJumps.at, 13, 0x4A0F).jump(rom::PlayJumps.at, 14, 0x1323).jump(rom::PlayJumps.at, 15, 0x15B5);
  fx.set(rom::FirstPhase.at, {0});
  fx.set(rom::AfterBeamSub.at, {kAfterSub});
  fx.set(rom::SndBeam.at, {0x31});
  fx.set(rom::SndBack1.at, {0x32});
  fx.set(rom::SndBack2.at, {0x33});
  fx.set(rom::BeamProfile.at - 1, {0xAA});  // the byte before the table stops the inward walk
  fx.set(rom::EraLooks.at + 2 * 3, {0x9E, 0x0C});  // era 3: fill tile and colour
  if (withProfile) {
    fx.set(rom::BeamProfile.at, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    fx.set(0x5700, {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    fx.set(0x570F, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    fx.set(0x571E, {0xFF});
  }
  return fx;
}

// A game whose stage was just cleared: player 1's saved record already in
// era 3, the current era colour 5; the screen blank; the first step of the
// effect runs on a frame whose counter is `firstFrame`.
Game cleared(const RomFixture& fx, std::uint8_t firstFrame) {
  Game g = fx.booted();
  for (std::uint16_t a = 0xA400; a < 0xA800; ++a) g.wb(a, 241);
  g.wb(0xAD30, 0xFF);
  g.wb(0xA9AB, 3);
  g.wb(0xA9AC, 13);
  g.wb(0xAD0C, 5);
  g.wb(0xAD10, 2);
  g.wb(0xAD11, 4);
  g.wb(0xAD14, 3);
  g.wb(0xAA40, 0xC0 | 12);  // plane attribute: both flip bits, colour 12
  g.wb(0xAA41, 120);
  g.wb(0xA980, static_cast<std::uint8_t>(firstFrame - 2));  // play4a0f runs the frame before
  g.Frame();
  return g;
}

TEST(Beam, SetUpStoreColoursAndEraLooks) {
  const RomFixture fx = beamRom();
  Game g = cleared(fx, 0);
  EXPECT_EQ(g.rb(0xA9AC), 14);
  EXPECT_EQ(g.rb(0xA9F0), 0);
  EXPECT_EQ(g.rb(0xA9F1), 0);
  EXPECT_EQ(g.rb(0xA9F2), 255);
  EXPECT_EQ(g.rb(0xA9F3), 4);
  EXPECT_EQ(g.rb(0xA9F4), 255);
  EXPECT_EQ(g.rw(0xA9F7), rom::BeamProfile.at);
  const auto tiles = startTiles();
  for (int k = 0; k < 32; ++k) EXPECT_EQ(g.rb(0xA400 + k), tiles[k]) << k;
  // Era colour 5: lower arm 5 - 96, upper arm 5 + 32; hub lines 15 / 16.
  for (int line = 2; line <= 14; ++line) EXPECT_EQ(g.rb(0xA000 + 32 * line + 17), 37);
  for (int line = 17; line <= 29; ++line) EXPECT_EQ(g.rb(0xA000 + 32 * line + 17), 165);
  EXPECT_EQ(g.rb(0xA1F0), 37);
  EXPECT_EQ(g.rb(0xA210), 165);
  EXPECT_EQ(g.rb(0xA1F1), 37);
  EXPECT_EQ(g.rb(0xA211), 165);
  EXPECT_EQ(g.rb(0xA1F2), 101);
  EXPECT_EQ(g.rb(0xA212), 229);
  EXPECT_EQ(g.rb(0xAD1B), 0x9E);
  EXPECT_EQ(g.rb(0xAD1C), 0x0C);
}

// Runs the effect to its end (or maxFrames); for each frame, whether the
// beam's inner upper arm cell showed a tile.
std::vector<bool> runEffect(Game& g, int maxFrames) {
  std::vector<bool> shown;
  for (int f = 0; f < maxFrames && g.rb(0xA9AC) == 14; ++f) {
    EXPECT_TRUE(g.Frame()) << g.StopMessage();
    shown.push_back(g.rb(0xA5D1) != 241);
  }
  return shown;
}

TEST(Beam, StepsOnTwoFramesOfFourAndFlickersByStartFrame) {
  const RomFixture fx = beamRom();
  // The first step on a frame with counter ...00 or ...01 decides whether
  // the beam shows one frame in four or three.
  struct Case {
    std::uint8_t firstFrame;
    std::string pattern;  // visibility through phase 1, from its first step
  };
  const Case cases[] = {{0x40, "###.#"}, {0x41, "#...#"}};
  for (const Case& c : cases) {
    Game g = cleared(fx, c.firstFrame);
    std::uint8_t lastFlash = g.rb(0xA9F1);
    std::string seen;
    for (int f = 0; f < 80 && g.rb(0xA9F0) < 2; ++f) {
      g.Frame();
      const std::uint8_t frame = g.rb(0xA980);
      if (g.rb(0xA9F1) != lastFlash) {
        EXPECT_EQ(frame & 2, 0) << "stepped on frame " << int(frame);
      }
      lastFlash = g.rb(0xA9F1);
      if (g.rb(0xA9F0) == 1 && g.rb(0xA9F2) != 255) seen += g.rb(0xA5D1) != 241 ? '#' : '.';
    }
    EXPECT_EQ(seen.substr(0, 5), c.pattern) << int(c.firstFrame);
  }
}

TEST(Beam, PlaneFlashesThenTakesPhase2Colours) {
  const RomFixture fx = beamRom();
  Game g = cleared(fx, 0x40);
  std::vector<std::uint8_t> flashes;
  std::vector<std::uint8_t> phase2;
  std::uint8_t lastStep = g.rb(0xA9F1);
  std::uint8_t lastHub = g.rb(0xA9F3);
  for (int f = 0; f < 200 && g.rb(0xA9F0) < 4; ++f) {
    g.Frame();
    EXPECT_EQ(g.rb(0xAA40) & 0xC0, 0xC0) << "flip bits kept";
    if (g.rb(0xA9F1) != lastStep && flashes.size() < 11) flashes.push_back(g.rb(0xAA40) & 0x3F);
    if (g.rb(0xA9F3) != lastHub) phase2.push_back(g.rb(0xAA40) & 0x3F);
    lastStep = g.rb(0xA9F1);
    lastHub = g.rb(0xA9F3);
  }
  EXPECT_EQ(flashes, (std::vector<std::uint8_t>{62, 0, 62, 0, 62, 0, 62, 0, 62, 0, 62}));
  EXPECT_EQ(phase2, (std::vector<std::uint8_t>{55, 63, 63, 63, 63}));
}

TEST(Beam, GrowsByProfileAndReturnsToItsStartingTiles) {
  const RomFixture fx = beamRom();
  Game g = cleared(fx, 0x40);
  const auto cells = beamCells();
  const auto start = startTiles();
  // Snapshots of the beam each time it is drawn.
  std::vector<std::array<std::uint8_t, 32>> drawn;
  for (int f = 0; f < 400 && g.rb(0xA9AC) == 14; ++f) {
    const bool wasShown = g.rb(0xA5D1) != 241;
    g.Frame();
    if (!wasShown && g.rb(0xA5D1) != 241) {
      std::array<std::uint8_t, 32> s{};
      for (int k = 0; k < 32; ++k) s[k] = g.rb(cells[k]);
      drawn.push_back(s);
    }
  }
  ASSERT_EQ(drawn.size(), 6u) << "three records out, three back";
  // Outward: after record r, upper arm cell j (line 14 - j, store 12 - j)
  // and lower arm cell j (line 17 + j, store 15 + j) gained one per record
  // with that arm byte set; the hub as its bytes say.
  const int arm[3][3] = {{1, 0, 0}, {2, 1, 0}, {3, 2, 1}};
  const int sides[3] = {1, 1, 2};
  const int middle[3] = {0, 1, 2};
  for (int r = 0; r < 3; ++r) {
    auto want = start;
    for (int j = 0; j < 3; ++j) {
      want[12 - j] = static_cast<std::uint8_t>(want[12 - j] + arm[r][j]);
      want[15 + j] = static_cast<std::uint8_t>(want[15 + j] + arm[r][j]);
    }
    want[13] = static_cast<std::uint8_t>(want[13] + middle[r]);
    want[14] = static_cast<std::uint8_t>(want[14] + middle[r]);
    for (int k = 28; k < 32; ++k) want[k] = static_cast<std::uint8_t>(want[k] + sides[r]);
    EXPECT_EQ(drawn[r], want) << "outward record " << r;
  }
  // Inward, record by record in reverse: the same pictures, ending on the start.
  EXPECT_EQ(drawn[3], drawn[1]);
  EXPECT_EQ(drawn[4], drawn[0]);
  EXPECT_EQ(drawn[5], start);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(g.rb(0xA400 + k), start[k]) << "store " << k;
  EXPECT_EQ(g.rw(0xA9F7), rom::BeamProfile.at);
}

TEST(Beam, EndRecoloursAndHandsOverToTheNextTurn) {
  const RomFixture fx = beamRom();
  Game g = cleared(fx, 0x40);
  std::vector<std::uint8_t> sounds;
  std::uint32_t irq = g.SoundIRQ;
  for (int f = 0; f < 400 && g.rb(0xA9AC) == 14; ++f) {
    g.Frame();
    if (g.SoundIRQ != irq) sounds.push_back(g.SoundLatch);
    irq = g.SoundIRQ;
  }
  EXPECT_EQ(sounds, (std::vector<std::uint8_t>{0x31, 0x32, 0x33}));
  EXPECT_EQ(g.rb(0xA9AC), kAfterSub);
  EXPECT_EQ(g.rb(0xA9EB), 90);
  for (int k = 0; k < 24; ++k) EXPECT_EQ(g.rb(static_cast<std::uint16_t>(0xAA41 + 2 * k)), 0);
  EXPECT_EQ(g.rb(0xAD01), 4) << "the saved record is current again";
  EXPECT_EQ(g.rb(0xAD04), 3);
  for (int line = 0; line < 32; ++line) {
    for (int col = 0; col < 32; ++col) {
      const bool inside = line >= 2 && line <= 29 && col >= 4 && col <= 30;
      if (inside) {
        EXPECT_EQ(g.rb(0xA000 + 32 * line + col), 0x0C) << line << "," << col;
      }
    }
  }
}

TEST(Beam, FillIsTheSameRectangleInBothOrientations) {
  const RomFixture fx = beamRom();
  std::array<std::array<std::uint8_t, 1024>, 2> colour{};
  for (std::uint8_t orientation : {1, 0}) {
    Game g = fx.booted();
    g.wb(0xAD32, 1);
    g.wb(0xAD2C, 0x27);
    g.wb(0xAD1C, 0x11);
    g.wb(0xA987, orientation);
    g.clearFill();
    EXPECT_EQ(g.rb(0xA9F0), 5);
    for (int a = 0; a < 1024; ++a) colour[orientation][a] = g.rb(0xA000 + a);
  }
  EXPECT_EQ(colour[0], colour[1]);
  int filled = 0;
  for (int a = 0; a < 1024; ++a) {
    const int line = a / 32, col = a % 32;
    const bool inside = line >= 2 && line <= 29 && col >= 4 && col <= 30;
    EXPECT_EQ(colour[1][a], inside ? 0x27 : 0x10) << line << "," << col;
    filled += inside;
  }
  EXPECT_EQ(filled, 28 * 27);
}

TEST(Beam, EmptyProfileSkipsGrowthAndReturn) {
  RomFixture fx = beamRom(false);
  fx.set(rom::BeamProfile.at, {0xFF});
  Game g = cleared(fx, 0x40);
  for (bool shown : runEffect(g, 200)) EXPECT_FALSE(shown);
  EXPECT_EQ(g.rb(0xA9AC), kAfterSub);
  EXPECT_EQ(g.rw(0xA9F7), rom::BeamProfile.at);
}

TEST(Beam, ProfileWithoutEndMarkerStopsAtTheEndOfTheRomImage) {
  // All-zero profile bytes up to 0x5FFF; reads beyond the image give 255.
  const RomFixture fx = beamRom(false);
  Game g = cleared(fx, 0x40);
  runEffect(g, 4 * 400);
  EXPECT_EQ(g.rb(0xA9AC), kAfterSub);
}

}  // namespace
}  // namespace vantor::game
