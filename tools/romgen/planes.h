// The planes and small objects (planes.cpp), as text art.
#pragma once

#include <array>

#include "romgen/canvas.h"

namespace romgen {

// [frame][heading] pictures of the first quarter turn: nine for the
// 32-heading planes, five for the 16-heading ones.
extern const std::array<std::array<Pic16, 9>, 1> kPlayer;
extern const std::array<std::array<Pic16, 5>, 2> kEra0;
extern const std::array<std::array<Pic16, 5>, 2> kEra1;
extern const std::array<std::array<Pic16, 9>, 2> kEra2;
extern const std::array<std::array<Pic16, 5>, 1> kEra3;
extern const std::array<std::array<Pic16, 5>, 1> kMissile;
extern const std::array<Pic16, 4> kDrone;
extern const std::array<Pic16, 8> kNightBullet;
extern const std::array<Pic16, 8> kMine;
extern const std::array<Pic16, 1> kDropArt;
extern const std::array<Pic16, 4> kBalloon;

}  // namespace romgen
