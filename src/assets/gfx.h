// Palette and tile decoding: the two palette PROMs through the board's
// resistor networks, and the 2-bit planar character and sprite images.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "assets/roms.h"

namespace vantor::assets {

struct RGB {
  std::uint8_t R = 0, G = 0, B = 0;
};

// [row][column], each pixel 0-3.
using CharTile = std::array<std::array<std::uint8_t, 8>, 8>;
using SpriteTile = std::array<std::array<std::uint8_t, 16>, 16>;

// Output weight of every resistor of a network driving one colour channel,
// the other resistors and the pull-down (0: none) in parallel as its load;
// scaled so that the weights sum to 255.
std::vector<double> resistorWeights(std::span<const double> ohms, double pulldown);

// 32 colours: 0-15 serve sprites, 16-31 tiles.
std::array<RGB, 32> Palette(const ROMs& r);

// 512 character tiles of 16 bytes each in r.Chars.
std::array<CharTile, 512> DecodeChars(const ROMs& r);

// 256 sprites of 64 bytes each in r.Sprites.
std::array<SpriteTile, 256> DecodeSprites(const ROMs& r);

}  // namespace vantor::assets
