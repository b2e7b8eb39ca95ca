// Palette from the resistor networks and the planar tile layouts.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>

#include "assets/gfx.h"

namespace vantor::assets {
namespace {

TEST(ResistorWeights, SumTo255AndFavourSmallResistors) {
  const std::array<double, 5> board{1000, 470, 220, 470, 220};
  const std::array<double, 3> other{2200, 1000, 470};
  for (auto [ohms, pull] : {std::pair{std::span<const double>(board), 470.0},
                            std::pair{std::span<const double>(other), 0.0}}) {
    const std::vector<double> w = resistorWeights(ohms, pull);
    ASSERT_EQ(w.size(), ohms.size());
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), 255.0, 1e-9);
  }
  const std::vector<double> w = resistorWeights(board, 470);
  EXPECT_NEAR(w[0], 17.7747, 1e-4);
  EXPECT_NEAR(w[1], 37.8185, 1e-4);
  EXPECT_NEAR(w[2], 80.7941, 1e-4);
  EXPECT_DOUBLE_EQ(w[1], w[3]);
  EXPECT_DOUBLE_EQ(w[2], w[4]);
}

TEST(Palette, ChannelBitsPairWithTheWeightsInOrder) {
  auto roms = std::make_unique<ROMs>();
  // 0: nothing; 1: everything; then single bits of each channel.
  roms->PalLo[1] = 0xFF;
  roms->PalHi[1] = 0xFF;
  roms->PalHi[2] = 0x01;  // unused bit
  roms->PalHi[3] = 0x02;  // red, first weight
  roms->PalHi[4] = 0x20;  // red, last weight
  roms->PalHi[5] = 0x40;  // green, first weight
  roms->PalLo[6] = 0x01;  // green, third weight
  roms->PalLo[7] = 0x08;  // blue, first weight
  roms->PalLo[8] = 0x80;  // blue, last weight
  roms->PalLo[9] = 0x06;  // green, weights 4 and 5: 37.82 + 80.79 = 118.61
  const std::array<RGB, 32> pal = Palette(*roms);
  auto rgb = [&](int i) { return std::array<int, 3>{pal[i].R, pal[i].G, pal[i].B}; };
  EXPECT_EQ(rgb(0), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(rgb(1), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(rgb(2), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(rgb(3), (std::array<int, 3>{18, 0, 0}));
  EXPECT_EQ(rgb(4), (std::array<int, 3>{81, 0, 0}));
  EXPECT_EQ(rgb(5), (std::array<int, 3>{0, 18, 0}));
  EXPECT_EQ(rgb(6), (std::array<int, 3>{0, 81, 0}));
  EXPECT_EQ(rgb(7), (std::array<int, 3>{0, 0, 18}));
  EXPECT_EQ(rgb(8), (std::array<int, 3>{0, 0, 81}));
  EXPECT_EQ(rgb(9), (std::array<int, 3>{0, 119, 0}));
}

TEST(DecodeChars, FourPixelsPerByteLowNibbleHighBit) {
  auto roms = std::make_unique<ROMs>();
  roms->Chars[0] = 0x88;       // tile 0, row 0, columns 0-3
  roms->Chars[8 + 3] = 0x12;   // tile 0, row 3, columns 4-7
  roms->Chars[16 * 5 + 7] = 0xF0;  // tile 5, row 7: low bits only
  const auto chars = std::make_unique<std::array<CharTile, 512>>(DecodeChars(*roms));
  EXPECT_EQ((*chars)[0][0], (std::array<std::uint8_t, 8>{3, 0, 0, 0, 0, 0, 0, 0}));
  // 0x12: bit 4 -> low pixel bit of column 3; bit 1 -> high bit of column 2.
  EXPECT_EQ((*chars)[0][3], (std::array<std::uint8_t, 8>{0, 0, 0, 0, 0, 0, 2, 1}));
  EXPECT_EQ((*chars)[5][7], (std::array<std::uint8_t, 8>{1, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ((*chars)[1][0], (std::array<std::uint8_t, 8>{}));
}

TEST(DecodeSprites, FourStripsOfEightRows) {
  auto roms = std::make_unique<ROMs>();
  const int t = 3 * 64;
  roms->Sprites[t + 7] = 0x80;        // row 7, column 0
  roms->Sprites[t + 32] = 0x08;       // row 8, column 0 (not byte 8)
  roms->Sprites[t + 8] = 0x01;        // row 0, column 7
  roms->Sprites[t + 32 + 24 + 7] = 0x11;  // row 15, column 15
  const auto spr = std::make_unique<std::array<SpriteTile, 256>>(DecodeSprites(*roms));
  const SpriteTile& s = (*spr)[3];
  EXPECT_EQ(s[7][0], 1);
  EXPECT_EQ(s[8][0], 2);
  EXPECT_EQ(s[0][7], 2);
  EXPECT_EQ(s[15][15], 3);
  int lit = 0;
  for (const auto& row : s) for (std::uint8_t p : row) lit += p != 0;
  EXPECT_EQ(lit, 4);
}

}  // namespace
}  // namespace vantor::assets
