// The explosion pictures (explosions.cpp), as text art: one string per
// row, '.' clear, '1'-'3' the pixel value.
#pragma once

#include <array>

#include "romgen/canvas.h"

namespace romgen {

extern const std::array<Pic16, 8> kPlaneBlast;
extern const std::array<Pic16, 8> kBossBlast;
extern const std::array<Pic40, 4> kPlayerBlast;

}  // namespace romgen
