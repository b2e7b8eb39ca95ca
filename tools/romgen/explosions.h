// The explosion pictures (explosions.cpp), as text art: one string per
// row, '.' clear, '1'-'3' the pixel value.
#pragma once

#include <array>

namespace romgen {

using Pic16 = std::array<const char*, 16>;
using Pic40 = std::array<const char*, 40>;

extern const std::array<Pic16, 8> kPlaneBlast;
extern const std::array<Pic16, 8> kBossBlast;
extern const std::array<Pic40, 4> kPlayerBlast;

}  // namespace romgen
