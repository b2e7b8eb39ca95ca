// The palette as the board shows it: the PROM bits back through the
// resistor weights, for the contact sheets.
#pragma once

#include <array>

#include "assets/roms.h"

namespace romgen {

struct Rgb {
  int r, g, b;
};

// The weight of each of the five bits of a channel, summing to 255.
std::array<double, 5> resistorWeights();
// Colours 0-15 (sprites) and 16-31 (tiles) of a set's palette PROMs.
std::array<Rgb, 32> decodePalette(const ::vantor::assets::ROMs& r);
// Names of the colour groups, for the sheets ("" for groups nothing uses).
const char* tileGroupName(int group);
const char* spriteGroupName(int group);

}  // namespace romgen
