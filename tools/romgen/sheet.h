// Contact sheets of a built set: PNG pictures of every tile and sprite,
// every colour group, every heading of each plane and one composed screen
// per era, drawn from the ROM images the way the board draws them.
#pragma once

#include <string>

#include "assets/roms.h"

namespace romgen {

// Writes tiles.png, sprites.png, palette.png, headings.png and era0.png to
// era4.png into dir (created if missing). Empty on success, else the error.
std::string writeSheets(const ::vantor::assets::ROMs& r, const std::string& dir);

}  // namespace romgen
