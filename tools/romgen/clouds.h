// The cloud, star and moon pictures (clouds.cpp), as text art.
#pragma once

#include <array>

#include "romgen/canvas.h"

namespace romgen {

extern const std::array<Pic16, 8> kFair;
extern const std::array<Pic16, 8> kTidewind;
extern const std::array<Pic16, 8> kDusk;
extern const std::array<Pic16, 8> kStorm;
// Wisp right, wisp left, star field right, star field left, stars, the
// moon, stars.
extern const std::array<Pic16, 7> kNight;

}  // namespace romgen
